// The names the game asks for, written out from the asset manifest (patterns expanded), and small helpers that
// load what the asset root holds. The tests check the generated assets against these lists, not against the
// generator's own lists, so a frame the generator forgets shows up here.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/SpriteFrameList.h"

namespace manifest {

inline std::filesystem::path assetRoot() { return std::filesystem::path(PELLOMAR_SOURCE_DIR) / "assets"; }

inline std::string format(const char* pattern, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

inline const std::vector<std::string>& eggKinds() {
    static const std::vector<std::string> names = {
        "ball_green.png",     "ball_red.png",          "ball_blue.png",   "ball_yellow.png",  "ball_violet.png",
        "ball_pink.png",      "ball_gray.png",         "ball_orange.png", "ball_black.png",   "ball_orange_solid.png",
        "ball_blue_star.png", "ball_brown_strip.png",  "ball_eye.png",    "ball_flower.png",  "ball_glass.png",
        "ball_rainbow.png",   "ball_stone.png",        "ball_fossil.png"};
    return names;
}

inline std::vector<std::string> fossilFragments() {
    std::vector<std::string> names;
    for (int f = 1; f <= 15; ++f)
        for (int k = 1; k <= 3; ++k) names.push_back(format("fossil_%02d_%d.png", f, k));
    return names;
}

// The outline a frame must keep, from the layouts that use it.
enum class Shape { Any, Square, Tall, Wide };

// One row of the manifest's frame tables: a name, or a printf pattern run from first to last, the section it is
// listed in and the bounds the layouts put on it, in pixels (0 = no bound). Relations between frames (all eggs one
// size, overlays inside their bodies, words inside their balloon, ...) are checked by the frame tests.
struct FrameRow {
    const char* section;
    const char* name;
    int first, last;
    int minW, maxW, minH, maxH;
    Shape shape;
    const char* why;
};

// Sections 1.1 to 1.7 of the asset manifest, row by row. An egg is at most 68 px wide (nine and the walls across
// 375 pt at 1.15) and at least 60 px tall (row 22 above the top of the screen).
inline const std::vector<FrameRow>& frameTable() {
    static const std::vector<FrameRow> rows = {
        // 1.1 Eggs (one common size) and what breaks out of them.
        {"1.1", "ball_green.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_red.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg; its size sets the puzzle cell"},
        {"1.1", "ball_blue.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_yellow.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_violet.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_pink.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_gray.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_orange.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_black.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_orange_solid.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_blue_star.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_brown_strip.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_eye.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_flower.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_glass.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_rainbow.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_stone.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg"},
        {"1.1", "ball_fossil.png", 0, 0, 1, 68, 60, 0, Shape::Any, "egg, the fragment's anchor"},
        {"1.1", "egg_1.png", 0, 0, 1, 68, 60, 0, Shape::Any, "measured for the endless grid"},
        {"1.1", "egg_break_1.png", 0, 0, 1, 68, 60, 0, Shape::Any, "replaces the egg's frame in place"},
        {"1.1", "Egg_crack_1_%d.png", 1, 4, 1, 34, 30, 0, Shape::Any, "a quarter of the egg"},
        {"1.1", "Egg_crack_2_%d.png", 1, 4, 1, 34, 30, 0, Shape::Any, "a quarter of the egg"},
        {"1.1", "Egg_crack_3_%d.png", 1, 4, 1, 34, 30, 0, Shape::Any, "a quarter of the egg"},
        {"1.1", "Egg_crack_4_%d.png", 1, 4, 1, 34, 30, 0, Shape::Any, "a quarter of the egg"},
        {"1.1", "Egg_crack_5_%d.png", 1, 4, 1, 34, 30, 0, Shape::Any, "a quarter of the egg"},
        {"1.1", "Egg_crack_6_%d.png", 1, 4, 1, 34, 30, 0, Shape::Any, "a quarter of the egg"},
        {"1.1", "Egg_crack_7_%d.png", 1, 4, 1, 34, 30, 0, Shape::Any, "a quarter of the egg"},
        {"1.1", "Egg_crack_8_%d.png", 1, 4, 1, 34, 30, 0, Shape::Any, "a quarter of the egg"},
        {"1.1", "Egg_crack_9_%d.png", 1, 4, 1, 34, 30, 0, Shape::Any, "a quarter of the egg"},
        {"1.1", "child_dinosar_%d.png", 1, 3, 1, 68, 60, 0, Shape::Any, "replaces the egg's frame in place"},
        {"1.1", "crack_star_%02d.png", 1, 5, 1, 32, 1, 32, Shape::Any, "tiny sparks, 30 to 79 at once"},
        // 1.2 Bonus markings, dynamite, explosion, multiplier badge.
        {"1.2", "bonus_05.png", 0, 0, 1, 68, 1, 72, Shape::Any, "drawn on the egg, within it"},
        {"1.2", "bonus_%02d.png", 2, 4, 1, 68, 1, 72, Shape::Any, "drawn on the egg, within it"},
        {"1.2", "boom.png", 0, 0, 1, 80, 1, 80, Shape::Any, "strapped on the egg"},
        {"1.2", "spark_%02d.png", 1, 3, 1, 40, 1, 40, Shape::Any, "small fuse spark"},
        {"1.2", "dynamite_%02d.png", 1, 3, 1, 68, 1, 90, Shape::Tall, "a stick peeking from behind the egg"},
        {"1.2", "Explosion_%d.png", 1, 15, 64, 160, 64, 160, Shape::Square, "square, about egg size"},
        {"1.2", "bolt.png", 0, 0, 1, 0, 1, 0, Shape::Tall, "a bolt striking down"},
        {"1.2", "bonus_view_%02d.png", 2, 4, 1, 0, 1, 0, Shape::Square, "round, readable at any rotation"},
        // 1.3 Slingshot cluster and Mama.
        {"1.3", "Slingshot.png", 0, 0, 1, 188, 1, 0, Shape::Any, "fits the 94-pt gap between the egg piles"},
        {"1.3", "arrow_body.png", 0, 0, 1, 0, 1, 0, Shape::Tall, "stretched along its vertical axis"},
        {"1.3", "arrow_head.png", 0, 0, 1, 80, 1, 80, Shape::Any, "sits on the shaft's tip"},
        {"1.3", "rubber.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "a horizontal strip stretched along x"},
        {"1.3", "hand_middle.png", 0, 0, 1, 100, 1, 100, Shape::Any, "hangs below the egg"},
        {"1.3", "hand_left.png", 0, 0, 1, 100, 1, 100, Shape::Any, "hangs below the egg"},
        {"1.3", "hand_right.png", 0, 0, 1, 100, 1, 100, Shape::Any, "hangs below the egg"},
        {"1.3", "steggy.png", 0, 0, 1, 0, 1, 220, Shape::Any, "her top stays below the rope"},
        {"1.3", "steggy_die.png", 0, 0, 1, 0, 1, 220, Shape::Any, "replaces steggy.png"},
        {"1.3", "steggy_alert.png", 0, 0, 1, 80, 1, 100, Shape::Any, "small mark over Mama"},
        // 1.4 Companion and the speech balloon.
        {"1.4", "tanksheet_%02d.png", 1, 3, 1, 0, 1, 220, Shape::Any, "right of the slingshot, below the rope"},
        {"1.4", "tanksheet_die.png", 0, 0, 1, 0, 1, 220, Shape::Any, "replaces tanksheet_01.png"},
        {"1.4", "tanksheet_alert.png", 0, 0, 1, 80, 1, 100, Shape::Any, "small mark over the companion"},
        {"1.4", "tank_eye_%02d.png", 1, 4, 1, 0, 1, 0, Shape::Any, "eye overlay"},
        {"1.4", "tank_mouth_%02d.png", 1, 4, 1, 0, 1, 0, Shape::Any, "mouth overlay"},
        {"1.4", "textballoons_02.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "speech balloon"},
        {"1.4", "tank_sheet_tex_%02d.png", 1, 6, 1, 0, 1, 0, Shape::Wide, "a word inside the balloon"},
        // 1.5 Board furniture, visitor, HUD, time-trial, puzzle and fossil extras.
        {"1.5", "bg.png", 0, 0, 750, 0, 1700, 0, Shape::Any, "covers a 375-pt wide, 850-pt tall screen"},
        {"1.5", "bottom_wall.png", 0, 0, 500, 0, 1, 0, Shape::Any, "at 1.5 x it reaches both screen edges"},
        {"1.5", "eggpilesheet.png", 0, 0, 282, 0, 1, 80, Shape::Any, "reaches the screen edge and stays low"},
        {"1.5", "rope.png", 0, 0, 750, 0, 1, 40, Shape::Any, "spans the screen and stays thin"},
        {"1.5", "leftwall.png", 0, 0, 1, 0, 417, 0, Shape::Tall, "four stacked copies cover the tallest screen"},
        {"1.5", "rightwall.png", 0, 0, 1, 0, 417, 0, Shape::Tall, "four stacked copies cover the tallest screen"},
        {"1.5", "Whirley_%02d.png", 1, 24, 1, 0, 1, 0, Shape::Any, "the visitor, 12 frames each way"},
        {"1.5", "whirley_ballon.png", 0, 0, 1, 300, 1, 0, Shape::Wide, "at 1.5 x, about 220 pt on screen"},
        {"1.5", "whirley_alert.png", 0, 0, 1, 160, 1, 160, Shape::Any, "icon at the top right"},
        {"1.5", "foot.png", 0, 0, 200, 500, 1000, 0, Shape::Tall, "a leg reaching down from above the screen"},
        {"1.5", "TextHUD.png", 0, 0, 1, 400, 1, 0, Shape::Wide, "HUD plate at the top left"},
        {"1.5", "topFrame.png", 0, 0, 750, 0, 1, 0, Shape::Wide, "spans the screen"},
        {"1.5", "text_Cleared.png", 0, 0, 1, 400, 1, 0, Shape::Wide, "fits the results frame"},
        {"1.5", "progress_holder.png", 0, 0, 1, 0, 200, 0, Shape::Tall, "clears the bottom wall"},
        {"1.5", "progress_bar.png", 0, 0, 1, 0, 1, 0, Shape::Tall, "fills from the bottom"},
        // 1.6 Menus and overlays.
        {"1.6", "title_bg_new.png", 0, 0, 750, 0, 1700, 0, Shape::Any, "never scaled; meets the ground on tall screens"},
        {"1.6", "title_bottom.png", 0, 0, 750, 0, 1, 0, Shape::Wide, "spans the screen"},
        {"1.6", "btn_size.png", 0, 0, 1, 0, 1, 0, Shape::Any, "the icon area of every button"},
        {"1.6", "btn_Endless.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "mode button"},
        {"1.6", "btn_stompPuzzle.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "mode button"},
        {"1.6", "btn_Foscil.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "mode button"},
        {"1.6", "btn_Timetrial.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "mode button"},
        {"1.6", "btn_Settings.png", 0, 0, 1, 90, 1, 90, Shape::Any, "about 45 pt"},
        {"1.6", "turchy.png", 0, 0, 1, 180, 1, 0, Shape::Any, "the headings start at its right edge"},
        {"1.6", "btn_easy.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "difficulty button"},
        {"1.6", "btn_normal.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "difficulty button"},
        {"1.6", "btn_hard.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "difficulty button"},
        {"1.6", "btn_Strategic.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "fossil difficulty button"},
        {"1.6", "btnPanic.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "fossil difficulty button"},
        {"1.6", "select_back.png", 0, 0, 1, 250, 1, 0, Shape::Wide, "back button at 1.5 x"},
        {"1.6", "popup_frame.png", 0, 0, 1, 500, 1, 580, Shape::Any, "the overlay at 1.5 x fits the screen"},
        {"1.6", "setting_long_btn.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "long overlay button"},
        {"1.6", "setting_short_btn.png", 0, 0, 1, 150, 1, 0, Shape::Wide, "three in a row fit inside the frame"},
        {"1.6", "setting_slider_bar.png", 0, 0, 1, 0, 1, 0, Shape::Wide, "horizontal slider track"},
        {"1.6", "setting_slider_thump.png", 0, 0, 1, 60, 1, 60, Shape::Any, "small knob"},
        {"1.6", "ending_turchy.png", 0, 0, 1, 0, 1, 200, Shape::Any, "fits beside the score in the results frame"},
        {"1.6", "ending_gameover_text.png", 0, 0, 1, 500, 1, 0, Shape::Wide, "at 1.5 x it fits the screen"},
        {"1.6", "ending_long_btn.png", 0, 0, 340, 0, 1, 0, Shape::Wide, "holds COUNTINUE TO NEXT FRAGMENT at 12 pt"},
        {"1.6", "ending_short_btn.png", 0, 0, 1, 140, 48, 0, Shape::Wide, "three in a row; two 12-pt lines"},
        // 1.7 Fossil fragments (drawn at 2 x) and their glows, on the same canvas.
        {"1.7", "fossil_%02d_1.png", 1, 15, 1, 64, 1, 64, Shape::Any, "fragment 1, drawn at 2 x"},
        {"1.7", "fossil_%02d_2.png", 1, 15, 1, 64, 1, 64, Shape::Any, "fragment 2, drawn at 2 x"},
        {"1.7", "fossil_%02d_3.png", 1, 15, 1, 64, 1, 64, Shape::Any, "fragment 3, drawn at 2 x"},
        {"1.7", "fossil_%02d_1_blur.png", 1, 15, 1, 64, 1, 64, Shape::Any, "glow of fragment 1"},
        {"1.7", "fossil_%02d_2_blur.png", 1, 15, 1, 64, 1, 64, Shape::Any, "glow of fragment 2"},
        {"1.7", "fossil_%02d_3_blur.png", 1, 15, 1, 64, 1, 64, Shape::Any, "glow of fragment 3"},
    };
    return rows;
}

// The names one row stands for.
inline std::vector<std::string> rowNames(const FrameRow& row) {
    if (row.first == 0 && row.last == 0) return {row.name};
    std::vector<std::string> names;
    for (int i = row.first; i <= row.last; ++i) names.push_back(format(row.name, i));
    return names;
}

// Every sprite frame name the game looks up (276).
inline std::vector<std::string> frameNames() {
    std::vector<std::string> names;
    for (const auto& row : frameTable())
        for (auto& n : rowNames(row)) names.push_back(std::move(n));
    return names;
}

// Section 4: the 35 sounds, all in sounds/. Effects are short cues; the fanfares and the alarm may run longer;
// the two music loops run half a minute to a minute.
struct SoundRow {
    const char* name;
    bool music;
    double maxSeconds;
};

inline const std::vector<SoundRow>& soundTable() {
    static const std::vector<SoundRow> rows = {
        {"BGM_Title.mp3", true, 60.5},          {"BGM_Game.mp3", true, 60.5},
        {"SE_Button_1.mp3", false, 1.5},        {"SE_Button.mp3", false, 1.5},
        {"SE_Shot.mp3", false, 1.5},            {"SE_BreakEgg.mp3", false, 1.5},
        {"SE_Explosion.mp3", false, 1.5},       {"SE_Explode.mp3", false, 1.5},
        {"SE_Break.mp3", false, 1.5},           {"SE_Thunderbolt.mp3", false, 1.5},
        {"SE_MoveUp.mp3", false, 1.5},          {"SE_Warning.mp3", false, 3.0},
        {"SE_Footfallrumble.mp3", false, 1.5},  {"SE_Footfall.mp3", false, 1.5},
        {"SE_Charge.mp3", false, 1.5},          {"SE_FireInTheHole.mp3", false, 1.5},
        {"SE_Kaboom.mp3", false, 1.5},          {"SE_BlastIt.mp3", false, 1.5},
        {"SE_Xwhirleyscoming1.mp3", false, 1.5}, {"SE_Whirleysiren.mp3", false, 1.5},
        {"SE_WhirleyHit.mp3", false, 1.5},      {"SE_mama1.mp3", false, 1.5},
        {"SE_mama2.mp3", false, 1.5},           {"SE_Combo_1.mp3", false, 1.5},
        {"SE_Combo_2_Super.mp3", false, 1.5},   {"SE_ComBo_3_Cmbrian.mp3", false, 1.5},
        {"SE_Combo_4_Triassic.mp3", false, 1.5}, {"SE_Combo_5_Cretaceous.mp3", false, 1.5},
        {"SE_Combo_6_Jurassic.mp3", false, 1.5}, {"SE_Combo_7_Dynamite.mp3", false, 1.5},
        {"SE_Inchypop.mp3", false, 1.5},        {"SE_Chime.mp3", false, 1.5},
        {"SE_StageClear.mp3", false, 4.0},      {"SE_TimesRunningOut.mp3", false, 1.5},
        {"SE_Gameover.mp3", false, 4.0},
    };
    return rows;
}

// Section 0: every file of the asset root, in the folder its search path finds it in (sections 2, 4, 5.4, 6).
// Fonts are not files here: fonts/aliases.txt maps their names to installed fonts.
inline std::vector<std::string> layoutFiles() {
    std::vector<std::string> files = {"res/splash.png",        "res/logo.png",           "images/finger.png",
                                      "images/rateUs.png",     "images/rateUs_yes.png",  "images/rateUs_no.png",
                                      "data/gray.vsh",         "data/gray.fsh",          "data/stage_tiles.png",
                                      "data/stage_tiles.tsx",  "data/Fossil/stage_tiles.png",
                                      "data/Fossil/stage_tiles.tsx", "fonts/aliases.txt"};
    for (const char* sheet : {"main_game", "main_game1", "main_game2"}) {
        files.push_back(std::string("images/") + sheet + ".png");
        files.push_back(std::string("images/") + sheet + ".plist");
    }
    for (const auto& sound : soundTable()) files.push_back(std::string("sounds/") + sound.name);
    return files;
}

inline const std::vector<std::string>& sheetNames() {
    static const std::vector<std::string> names = {"main_game", "main_game1", "main_game2"};
    return names;
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Width and height from a PNG file's header; {0, 0} when the file is not a PNG.
inline std::pair<int, int> pngSize(const std::filesystem::path& path) {
    const std::string bytes = readText(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        return (int(static_cast<unsigned char>(bytes[at])) << 24) | (int(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (int(static_cast<unsigned char>(bytes[at + 2])) << 8) | int(static_cast<unsigned char>(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

struct SheetFrame {
    std::string sheet;
    engine::SpriteFrameDescriptor frame;
};

// Every frame of the three sheets, read with the engine's own frame-list parser; a name in two sheets appears
// twice in the list.
inline std::vector<SheetFrame> loadAllFrames(std::string* problems) {
    std::vector<SheetFrame> all;
    for (const auto& sheet : sheetNames()) {
        std::string error;
        const auto list = engine::parseSpriteFrameList(readText(assetRoot() / "images" / (sheet + ".plist")), sheet + ".plist", &error);
        if (!list) {
            *problems += sheet + ".plist: " + error + "\n";
            continue;
        }
        for (const auto& f : list->frames) all.push_back({sheet, f});
    }
    return all;
}

}  // namespace manifest
