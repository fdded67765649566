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

// Every sprite frame name the game looks up (276).
inline std::vector<std::string> frameNames() {
    std::vector<std::string> n = eggKinds();
    for (const char* s :
         {"egg_1.png", "egg_break_1.png", "boom.png", "bolt.png", "Slingshot.png", "arrow_body.png", "arrow_head.png",
          "rubber.png", "hand_middle.png", "hand_left.png", "hand_right.png", "steggy.png", "steggy_die.png",
          "steggy_alert.png", "tanksheet_01.png", "tanksheet_02.png", "tanksheet_03.png", "tanksheet_die.png",
          "tanksheet_alert.png", "textballoons_02.png", "bottom_wall.png", "eggpilesheet.png", "rope.png", "leftwall.png",
          "rightwall.png", "whirley_ballon.png", "whirley_alert.png", "TextHUD.png", "topFrame.png", "text_Cleared.png",
          "progress_holder.png", "progress_bar.png", "bonus_05.png", "title_bottom.png", "btn_size.png", "btn_Endless.png",
          "btn_stompPuzzle.png", "btn_Foscil.png", "btn_Timetrial.png", "btn_Settings.png", "turchy.png", "btn_easy.png",
          "btn_normal.png", "btn_hard.png", "btn_Strategic.png", "btnPanic.png", "select_back.png", "popup_frame.png",
          "setting_long_btn.png", "setting_short_btn.png", "setting_slider_bar.png", "setting_slider_thump.png",
          "ending_turchy.png", "ending_gameover_text.png", "ending_long_btn.png", "ending_short_btn.png", "bg.png",
          "foot.png", "title_bg_new.png"})
        n.push_back(s);
    for (int set = 1; set <= 9; ++set)
        for (int piece = 1; piece <= 4; ++piece) n.push_back(format("Egg_crack_%d_%d.png", set, piece));
    for (int i = 1; i <= 3; ++i) n.push_back(format("child_dinosar_%d.png", i));
    for (int i = 1; i <= 5; ++i) n.push_back(format("crack_star_%02d.png", i));
    for (int i = 2; i <= 4; ++i) n.push_back(format("bonus_%02d.png", i));
    for (int i = 2; i <= 4; ++i) n.push_back(format("bonus_view_%02d.png", i));
    for (int i = 1; i <= 3; ++i) n.push_back(format("spark_%02d.png", i));
    for (int i = 1; i <= 3; ++i) n.push_back(format("dynamite_%02d.png", i));
    for (int i = 1; i <= 15; ++i) n.push_back(format("Explosion_%d.png", i));
    for (int i = 1; i <= 4; ++i) n.push_back(format("tank_eye_%02d.png", i));
    for (int i = 1; i <= 4; ++i) n.push_back(format("tank_mouth_%02d.png", i));
    for (int i = 1; i <= 6; ++i) n.push_back(format("tank_sheet_tex_%02d.png", i));
    for (int i = 1; i <= 24; ++i) n.push_back(format("Whirley_%02d.png", i));
    for (const auto& f : fossilFragments()) {
        n.push_back(f);
        n.push_back(f.substr(0, f.find('.')) + "_blur.png");
    }
    return n;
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
