/*
 * Pins the lookups between an egg's kind, its picture and crack names, its stage code and the
 * bonus pictures. The functions are called directly, with no board behind them, so the tests share
 * no state and can run in any order. A kind, name or code that is not known yields a default, not
 * an error.
 */
#include <gtest/gtest.h>

#include "board/BallKinds.h"

namespace {

struct PictureCase {
    BallColor kind;
    const char* picture;
    const char* crack;
};

TEST(BallKinds, PictureAndCrackOfEveryKind) {
    // The two defaults differ: kind 18 takes blue's picture but crack format 1, which red uses,
    // not blue's 2.
    const PictureCase cases[] = {
        {0, "ball_green.png", "Egg_crack_3_%d.png"},   {1, "ball_red.png", "Egg_crack_1_%d.png"},
        {2, "ball_blue.png", "Egg_crack_2_%d.png"},    {8, "ball_black.png", "Egg_crack_9_%d.png"},
        {9, "ball_orange_solid.png", "Egg_crack_1_%d.png"}, {17, "ball_fossil.png", "Egg_crack_1_%d.png"},
        // No picture of their own: the blue egg (dynamite keeps its picture and gains an overlay).
        {18, "ball_blue.png", "Egg_crack_1_%d.png"},   {19, "ball_blue.png", "Egg_crack_1_%d.png"},
        {25, "ball_blue.png", "Egg_crack_1_%d.png"},   {-1, "ball_blue.png", "Egg_crack_1_%d.png"},
    };
    for (const PictureCase& c : cases) {
        EXPECT_EQ(ballPictureForKind(c.kind), c.picture) << "kind " << c.kind;
        EXPECT_EQ(ballCrackFormatForKind(c.kind), c.crack) << "kind " << c.kind;
    }
}

TEST(BallKinds, PictureNamesGiveTheirKindAndAnythingElseRed) {
    // The round trip stops at 17 because 18 shares ball_blue.png with kind 2, so that name could
    // not lead back to both.
    for (BallColor kind = 0; kind <= 17; ++kind) EXPECT_EQ(ballKindForPicture(ballPictureForKind(kind)), kind);
    EXPECT_EQ(ballKindForPicture("ball_orange_solid.png"), 9);
    EXPECT_EQ(ballKindForPicture("ball_orange.png"), 7);
    // One capital letter is enough to miss 7 and land on red.
    EXPECT_EQ(ballKindForPicture("ball_Orange.png"), 1);
    EXPECT_EQ(ballKindForPicture(""), 1);
}

TEST(BallKinds, StageCodesAreExactAndCaseSensitive) {
    const std::pair<const char*, BallColor> cases[] = {
        {"green", 0}, {"black", 8}, {"orange_solid", 9}, {"star", 10}, {"strip", 11}, {"eye", 12},
        {"glass", 14}, {"rainbow", 15}, {"stone", 16},
        // No code for flower, fossil or dynamite; anything else is red.
        {"flower", 1}, {"fossil", 1}, {"dynamite", 1}, {"Green", 1}, {"purple", 1}, {"", 1},
    };
    for (const auto& [code, kind] : cases) EXPECT_EQ(ballKindForStageCode(code), kind) << code;
}

TEST(BallKinds, BonusPictures) {
    EXPECT_EQ(bonusPictureFor(0), "");
    EXPECT_EQ(bonusPictureFor(1), "bonus_05.png");
    EXPECT_EQ(bonusPictureFor(2), "bonus_02.png");
    EXPECT_EQ(bonusPictureFor(4), "bonus_04.png");
    EXPECT_EQ(bonusPictureFor(5), "");
}

}  // namespace
