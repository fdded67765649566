/*
 * Answers questions about egg kinds from one constant table whose row number is the kind. Going
 * from a kind to its picture or crack format is an index, with a blue egg and the first crack set
 * for kinds outside the table. Going back from a picture name or stage code is a search from row 0
 * that ends in red when nothing matches. Bonus markings have a small table of their own.
 */
#include "board/BallKinds.h"

#include <array>

namespace {

struct KindRow {
    const char* picture;
    const char* stageCode;  // null: no code
    const char* crackFormat;
};

// Indexed by kind, 0..17.
constexpr std::array<KindRow, 18> kKinds = {{
    {"ball_green.png", "green", "Egg_crack_3_%d.png"},
    {"ball_red.png", "red", "Egg_crack_1_%d.png"},
    {"ball_blue.png", "blue", "Egg_crack_2_%d.png"},
    {"ball_yellow.png", "yellow", "Egg_crack_4_%d.png"},
    {"ball_violet.png", "violet", "Egg_crack_5_%d.png"},
    {"ball_pink.png", "pink", "Egg_crack_6_%d.png"},
    {"ball_gray.png", "gray", "Egg_crack_7_%d.png"},
    {"ball_orange.png", "orange", "Egg_crack_8_%d.png"},
    {"ball_black.png", "black", "Egg_crack_9_%d.png"},
    {"ball_orange_solid.png", "orange_solid", "Egg_crack_1_%d.png"},
    {"ball_blue_star.png", "star", "Egg_crack_1_%d.png"},
    {"ball_brown_strip.png", "strip", "Egg_crack_1_%d.png"},
    {"ball_eye.png", "eye", "Egg_crack_1_%d.png"},
    {"ball_flower.png", nullptr, "Egg_crack_1_%d.png"},
    {"ball_glass.png", "glass", "Egg_crack_1_%d.png"},
    {"ball_rainbow.png", "rainbow", "Egg_crack_1_%d.png"},
    {"ball_stone.png", "stone", "Egg_crack_1_%d.png"},
    {"ball_fossil.png", nullptr, "Egg_crack_1_%d.png"},
}};

constexpr const char* kFallbackPicture = "ball_blue.png";
constexpr const char* kFallbackCrack = "Egg_crack_1_%d.png";

// Guards each index by kind into kKinds: −1, 18 and 19 fail. The size is cast to the signed type
// so that negative kinds compare correctly.
bool hasOwnPicture(BallColor kind) { return kind >= 0 && kind < static_cast<BallColor>(kKinds.size()); }

// Indexed by marking; the file number matches the index for 2..4 only.
constexpr std::array<const char*, 5> kBonusPictures = {"", "bonus_05.png", "bonus_02.png", "bonus_03.png",
                                                       "bonus_04.png"};

}  // namespace

std::string ballPictureForKind(BallColor kind) {
    return hasOwnPicture(kind) ? kKinds[kind].picture : kFallbackPicture;
}

BallColor ballKindForPicture(const std::string& pictureName) {
    for (size_t kind = 0; kind < kKinds.size(); ++kind) {
        if (pictureName == kKinds[kind].picture) return static_cast<BallColor>(kind);
    }
    return BallKind::Red;
}

std::string ballCrackFormatForKind(BallColor kind) {
    return hasOwnPicture(kind) ? kKinds[kind].crackFormat : kFallbackCrack;
}

BallColor ballKindForStageCode(const std::string& code) {
    for (size_t kind = 0; kind < kKinds.size(); ++kind) {
        // The null test must come first, since comparing a std::string with a null pointer is
        // undefined.
        if (kKinds[kind].stageCode != nullptr && code == kKinds[kind].stageCode) return static_cast<BallColor>(kind);
    }
    return BallKind::Red;
}

std::string bonusPictureFor(BallBonus bonus) {
    if (bonus < 0 || bonus >= static_cast<BallBonus>(kBonusPictures.size())) return "";
    return kBonusPictures[bonus];
}
