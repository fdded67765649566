// Menu and overlay pictures: the title background and ground, mode and difficulty buttons, the mascot, the popup
// frame and its buttons and sliders, and the results overlay's pieces.
#include "Canvas.h"
#include "Frames.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

const Rgb kInk = hex(0x2a1a0e);
// Icon area = btn_size.png. The pitch right of the icon wraps at 0.6 x 375 pt in the button's own frame, 3 pt after
// the icon, so the plate runs 70 + 3 + 225 + 2 pt = 600 px; at the menus' 1.15 scale, 10 pt left of the screen's
// centre, that still leaves 5 pt of screen on either side.
constexpr int kButtonW = 600, kButtonH = 136, kIconW = 140;

void paintTitleBackground(cairo_t* cr, int w, int h) {
    // Top-aligned: a warm morning sky with a volcano far away; the buttons sit over the middle.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.72, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 0.6, 0.72, 0.9, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.93, 0.75);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Sun rays from the upper right.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, w * 0.85, 140);
        cairo_line_to(cr, w * 0.85 + std::cos(a) * 900, 140 + std::sin(a) * 900);
        cairo_line_to(cr, w * 0.85 + std::cos(a + 0.18) * 900, 140 + std::sin(a + 0.18) * 900);
        cairo_close_path(cr);
    }
    setColour(cr, {1, 1, 0.85}, 0.12);
    cairo_fill(cr);
    ellipsePath(cr, w * 0.85, 140, 80, 80);
    setColour(cr, hex(0xffe66a));
    cairo_fill(cr);
    cloud(cr, 110, 420, 46, 0.75);
    cloud(cr, 520, 700, 56, 0.7);
    cloud(cr, 180, 1060, 40, 0.6);
    // Distant hills towards the bottom, where the ground strip meets them.
    for (int layer = 0; layer < 3; ++layer) {
        const double base = h - 360.0 + layer * 110;
        cairo_move_to(cr, 0, base);
        for (int x = 0; x <= w; x += 10)
            cairo_line_to(cr, x, base - 70 * (0.5 + 0.5 * std::sin(x / double(w) * (2 + layer) * M_PI + layer)));
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        const std::uint32_t colours[3] = {0xa8d8c0, 0x84c890, 0x62b86a};
        setColour(cr, hex(colours[layer]));
        cairo_fill(cr);
    }
}

void paintTitleGround(cairo_t* cr, int w, int h) {
    const auto crest = [w](double x) { return 50 - 22 * std::sin(x / double(w) * 3 * M_PI); };
    cairo_move_to(cr, 0, 60);
    for (int x = 0; x <= w; x += 10) cairo_line_to(cr, x, crest(x));
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.42, 0.82, 0.28);
    cairo_pattern_add_color_stop_rgb(p, 0.25, 0.33, 0.7, 0.22);
    cairo_pattern_add_color_stop_rgb(p, 0.3, 0.66, 0.42, 0.22);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.26, 0.13);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    stroke(cr, kInk, 3);
    Random rnd(11);
    for (int i = 0; i < 14; ++i) {
        const double x = rnd.range(20, w - 20.0), y = rnd.range(130, h - 20.0), r = rnd.range(10, 22);
        ellipsePath(cr, x, y, r, r * 0.7);
        fillOutlined(cr, hex(0xc8b090), x - r, y - r, x + r, y + r, 2.5);
    }
    const auto& balls = ballNamesInKindOrder();
    // A small clutch in the middle of the ground, clear of the privacy link and the back button on the left and of
    // the settings gear at 0.875 of the width.
    const double clutch[][3] = {{385, 4, 1}, {468, 10, 3}, {548, 2, 2}};
    for (int i = 0; i < 3; ++i) {
        const double x = clutch[i][0];
        paintEgg(cr, balls[static_cast<std::size_t>(clutch[i][2])], x, std::max(crest(x) - 14, 34.0) + clutch[i][1], 58, 62);
    }
}

void plate(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c) {
    roundedRect(cr, x + 2, y + 5, w - 4, h - 6, r);
    setColour(cr, darker(c, 0.55));
    cairo_fill(cr);
    roundedRect(cr, x + 2, y + 2, w - 4, h - 8, r);
    fillLit(cr, c, 0, y, 0, y + h);
    stroke(cr, darker(c, 0.6), 3);
    roundedRect(cr, x + 10, y + 7, w - 20, (h - 8) * 0.32, r * 0.6);
    setColour(cr, {1, 1, 1}, 0.22);
    cairo_fill(cr);
}

using Icon = void (*)(cairo_t*, double cx, double cy);

void iconEggs(cairo_t* cr, double cx, double cy) {
    paintEgg(cr, "ball_blue.png", cx - 22, cy + 12, 40, 44);
    paintEgg(cr, "ball_yellow.png", cx + 22, cy + 12, 40, 44);
    paintEgg(cr, "ball_red.png", cx, cy - 22, 40, 44);
}

void iconFoot(cairo_t* cr, double cx, double cy) {
    ellipsePath(cr, cx, cy + 10, 38, 26);
    fillOutlined(cr, hex(0x5cc85a), cx - 38, cy - 16, cx + 38, cy + 36, 3);
    for (int t = -1; t <= 1; ++t) {
        ellipsePath(cr, cx + t * 24, cy + 30, 14, 12);
        fillOutlined(cr, hex(0x5cc85a), cx - 38, cy + 18, cx + 38, cy + 42, 3);
        ellipsePath(cr, cx + t * 24, cy + 38, 6, 4);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    roundedRect(cr, cx - 22, cy - 48, 44, 50, 12);
    fillOutlined(cr, hex(0x5cc85a), cx - 22, cy - 48, cx + 22, cy, 3);
}

void iconBone(cairo_t* cr, double cx, double cy) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.6);
    roundedRect(cr, -34, -9, 68, 18, 6);
    for (double x : {-36.0, 36.0})
        for (double y : {-10.0, 10.0}) ellipsePath(cr, x, y, 13, 13);
    fillOutlined(cr, hex(0xfff0d0), -40, -20, 40, 20, 3);
    cairo_restore(cr);
}

void iconClock(cairo_t* cr, double cx, double cy) {
    ellipsePath(cr, cx, cy, 44, 44);
    fillOutlined(cr, hex(0xff6a4a), cx - 44, cy - 44, cx + 44, cy + 44, 3);
    ellipsePath(cr, cx, cy, 34, 34);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * 28, cy + std::sin(a) * 28);
        cairo_line_to(cr, cx + std::cos(a) * 32, cy + std::sin(a) * 32);
    }
    stroke(cr, kInk, 2.5);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - 24);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 16, cy + 6);
    stroke(cr, kInk, 4);
}

void stars(cairo_t* cr, double cx, double cy, int n) {
    // Three stars are drawn smaller and closer, so the row stays inside the icon's round well.
    const double r = n == 3 ? 17 : 22, step = n == 3 ? 30 : 38;
    for (int i = 0; i < n; ++i) {
        const double x = cx + (i - (n - 1) / 2.0) * step, y = cy + (n == 3 && i == 1 ? -10 : 4);
        starPath(cr, x, y, r, r * 0.45, 5);
        fillOutlined(cr, hex(0xffd21e), x - r, y - r, x + r, y + r, 3);
    }
}

void iconOneStar(cairo_t* cr, double cx, double cy) { stars(cr, cx, cy, 1); }
void iconTwoStars(cairo_t* cr, double cx, double cy) { stars(cr, cx, cy, 2); }
void iconThreeStars(cairo_t* cr, double cx, double cy) { stars(cr, cx, cy, 3); }

void iconBulb(cairo_t* cr, double cx, double cy) {
    ellipsePath(cr, cx, cy - 8, 32, 32);
    fillOutlined(cr, hex(0xfff06a), cx - 32, cy - 40, cx + 32, cy + 24, 3);
    roundedRect(cr, cx - 14, cy + 22, 28, 20, 5);
    fillOutlined(cr, hex(0x9aa3ad), cx - 14, cy + 22, cx + 14, cy + 42, 3);
    cairo_move_to(cr, cx - 10, cy);
    cairo_line_to(cr, cx - 4, cy - 14);
    cairo_line_to(cr, cx + 4, cy);
    cairo_line_to(cr, cx + 10, cy - 14);
    stroke(cr, hex(0xd08a00), 3);
}

void iconAlarm(cairo_t* cr, double cx, double cy) {
    iconClock(cr, cx, cy + 4);
    for (int side : {-1, 1}) {
        ellipsePath(cr, cx + side * 34, cy - 36, 14, 10);
        fillOutlined(cr, hex(0xffd21e), cx - 48, cy - 46, cx + 48, cy - 26, 3);
    }
    TextStyle s;
    s.size = 40;
    s.fill = hex(0xff3a2a);
    s.fillBottom = hex(0xc81a1a);
    s.outlineWidth = 0;
    s.shadow = 0;
    drawText(cr, "!", s, cx, cy + 6, 40);
}

void paintModeButton(cairo_t* cr, int w, int h, Rgb c, Icon icon) {
    plate(cr, 0, 0, w, h, 30, c);
    // Icon well on the left (the btn_size.png area); labels go on the plain plate to its right.
    ellipsePath(cr, kIconW / 2.0 + 4, h / 2.0 - 1, 54, 54);
    setColour(cr, {1, 1, 1}, 0.85);
    cairo_fill_preserve(cr);
    stroke(cr, darker(c, 0.5), 3);
    icon(cr, kIconW / 2.0 + 4, h / 2.0 - 2);
}

void paintGear(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0;
    cairo_new_sub_path(cr);
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * M_PI / 8, r = (i % 2) ? 30 : 37;
        cairo_arc(cr, cx, cy, r, a0, a0 + M_PI / 8);
    }
    cairo_close_path(cr);
    fillOutlined(cr, hex(0x9ab0c8), 0, 0, w, h, 3);
    ellipsePath(cr, cx, cy, 12, 12);
    setColour(cr, hex(0x4a5a6e));
    cairo_fill(cr);
}

void paintBackButton(cairo_t* cr, int w, int h) {
    plate(cr, 0, 0, w, h, h / 2.0, hex(0xff8a3a));
    cairo_move_to(cr, w * 0.62, h * 0.2);
    cairo_line_to(cr, w * 0.34, h * 0.45);
    cairo_line_to(cr, w * 0.62, h * 0.7);
    stroke(cr, {1, 1, 1}, 10);
}

// A rounded frame with uniform edges and a plain centre, so it stretches as a nine-slice.
// The overlays set white labels (slider names, headings, scores) straight on the frame: a warm wood inside keeps
// them readable. Flat, so it stretches cleanly as a nine-slice.
void paintPopupFrame(cairo_t* cr, int w, int h) { framedPanel(cr, w, h, 4, 20, 44, hex(0x8a5a2e)); }

void paintPlainButton(cairo_t* cr, int w, int h, Rgb c) { plate(cr, 0, 0, w, h, std::min(h / 2.0, 24.0), c); }

void paintSliderBar(cairo_t* cr, int w, int h) {
    roundedRect(cr, 2, 3, w - 4.0, h - 6.0, (h - 6) / 2.0);
    setColour(cr, hex(0x7a4a22));
    cairo_fill_preserve(cr);
    stroke(cr, kInk, 2);
    roundedRect(cr, 6, 7, w - 12.0, h - 14.0, (h - 14) / 2.0);
    setColour(cr, hex(0x4ab8ff));
    cairo_fill(cr);
}

void paintSliderThumb(cairo_t* cr, int w, int h) {
    ellipsePath(cr, w / 2.0, h / 2.0, w / 2.0 - 3, h / 2.0 - 3);
    fillLitRadial(cr, hex(0xffd21e), w / 2.0, h / 2.0, w / 2.0);
    stroke(cr, hex(0x8a5a00), 3);
}

}  // namespace

// The mascot of the selection screens: a round little orange dinosaur in an explorer hat.
void paintMascot(cairo_t* cr, int w, int h, bool cheering) {
    const Rgb skin = hex(0xff9a3a), belly = hex(0xfff0c0);
    // The drawing spans x -86..74 (tail to raised arm) and y -166..0 (hat to feet) in its own units; it is scaled
    // to leave a few pixels of margin so neither the tail nor the hat is cut at the frame's edge.
    const double s = std::min((w - 6) / 160.0, (h - 8) / 166.0), cx = w / 2.0 + 6 * s, base = h - 4.0;
    cairo_save(cr);
    cairo_translate(cr, cx, base);
    cairo_scale(cr, s, s);
    // Tail, feet, body.
    cairo_move_to(cr, -40, -40);
    cairo_curve_to(cr, -70, -30, -80, -10, -84, -4);
    cairo_curve_to(cr, -60, -10, -50, -14, -34, -18);
    cairo_close_path(cr);
    fillOutlined(cr, skin, -84, -40, -34, 0, 3);
    for (double x : {-30.0, 10.0}) {
        roundedRect(cr, x, -22, 24, 22, 9);
        fillOutlined(cr, darker(skin, 0.1), x, -22, x + 24, 0, 3);
    }
    ellipsePath(cr, 0, -56, 46, 44);
    fillOutlined(cr, skin, -46, -100, 46, -12, 3.5);
    ellipsePath(cr, 6, -48, 28, 30);
    setColour(cr, belly);
    cairo_fill(cr);
    // Arms: waving, or both up when cheering.
    if (cheering) {
        for (int side : {-1, 1}) {
            cairo_move_to(cr, side * 36, -72);
            cairo_line_to(cr, side * 62, -118);
            stroke(cr, darker(skin, 0.6), 15);
            cairo_move_to(cr, side * 36, -72);
            cairo_line_to(cr, side * 62, -118);
            stroke(cr, skin, 10);
        }
    } else {
        cairo_move_to(cr, 38, -66);
        cairo_line_to(cr, 64, -100);
        stroke(cr, darker(skin, 0.6), 15);
        cairo_move_to(cr, 38, -66);
        cairo_line_to(cr, 64, -100);
        stroke(cr, skin, 10);
        cairo_move_to(cr, -36, -60);
        cairo_line_to(cr, -50, -40);
        stroke(cr, darker(skin, 0.6), 15);
        cairo_move_to(cr, -36, -60);
        cairo_line_to(cr, -50, -40);
        stroke(cr, skin, 10);
    }
    // Head with a big smile and an explorer hat.
    ellipsePath(cr, 4, -118, 40, 32);
    fillOutlined(cr, skin, -36, -150, 44, -86, 3.5);
    for (double x : {-10.0, 18.0}) {
        ellipsePath(cr, x, -124, 8, 9);
        setColour(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        stroke(cr, kInk, 2);
        ellipsePath(cr, x + 2, -122, 4.5, 5);
        setColour(cr, kInk);
        cairo_fill(cr);
        ellipsePath(cr, x, -125, 1.6, 1.6);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    cairo_arc(cr, 4, -108, 14, 0.15 * M_PI, 0.85 * M_PI);
    cairo_close_path(cr);
    setColour(cr, hex(0xa8283a));
    cairo_fill_preserve(cr);
    stroke(cr, kInk, 2.5);
    ellipsePath(cr, 4, -142, 46, 9);
    fillOutlined(cr, hex(0xd8a85a), -46, -150, 46, -134, 3);
    cairo_move_to(cr, -26, -144);
    cairo_curve_to(cr, -26, -170, 30, -170, 30, -144);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xd8a85a), -26, -170, 30, -144, 3);
    cairo_rectangle(cr, -25, -152, 54, 7);
    setColour(cr, hex(0x7a4a22));
    cairo_fill(cr);
    cairo_restore(cr);
}

void addMenuFrames(FrameList& out) {
    out.push_back({"title_bg_new.png", "main_game2", 750, 1700, paintTitleBackground});
    out.push_back({"title_bottom.png", "main_game1", 750, 300, paintTitleGround});
    out.push_back({"btn_size.png", "main_game1", kIconW, kButtonH, [](cairo_t*, int, int) {}});
    const struct {
        const char* name;
        std::uint32_t colour;
        Icon icon;
    } buttons[] = {
        {"btn_Endless.png", 0x3ab0ff, iconEggs},      {"btn_stompPuzzle.png", 0x5cc83a, iconFoot},
        {"btn_Foscil.png", 0xc88a4a, iconBone},       {"btn_Timetrial.png", 0xff6a4a, iconClock},
        {"btn_easy.png", 0x5cc83a, iconOneStar},      {"btn_normal.png", 0xffa41e, iconTwoStars},
        {"btn_hard.png", 0xe8423a, iconThreeStars},   {"btn_Strategic.png", 0x8a5ae0, iconBulb},
        {"btnPanic.png", 0xff4a7a, iconAlarm},
    };
    for (const auto& b : buttons) {
        const Rgb c = hex(b.colour);
        const Icon icon = b.icon;
        out.push_back({b.name, "main_game1", kButtonW, kButtonH,
                       [c, icon](cairo_t* cr, int w, int h) { paintModeButton(cr, w, h, c, icon); }});
    }
    out.push_back({"btn_Settings.png", "main_game1", 80, 80, paintGear});
    out.push_back({"turchy.png", "main_game1", 170, 170, [](cairo_t* cr, int w, int h) { paintMascot(cr, w, h, false); }});
    out.push_back({"select_back.png", "main_game1", 160, 70, paintBackButton});
    out.push_back({"popup_frame.png", "main_game1", 480, 520, paintPopupFrame});
    out.push_back({"setting_long_btn.png", "main_game1", 300, 64,
                   [](cairo_t* cr, int w, int h) { paintPlainButton(cr, w, h, hex(0x3ab0ff)); }});
    out.push_back({"setting_short_btn.png", "main_game1", 140, 60,
                   [](cairo_t* cr, int w, int h) { paintPlainButton(cr, w, h, hex(0x5cc83a)); }});
    out.push_back({"setting_slider_bar.png", "main_game1", 220, 20, paintSliderBar});
    out.push_back({"setting_slider_thump.png", "main_game1", 40, 40, paintSliderThumb});
    // Small enough to sit on the frame's top-left corner beside the results' title and above their statistics.
    out.push_back({"ending_turchy.png", "main_game1", 120, 132, [](cairo_t* cr, int w, int h) { paintMascot(cr, w, h, true); }});
    out.push_back({"ending_gameover_text.png", "main_game1", 400, 100, paintGameOverWord});
    out.push_back({"ending_long_btn.png", "main_game1", 340, 64,
                   [](cairo_t* cr, int w, int h) { paintPlainButton(cr, w, h, hex(0xff8a1e)); }});
    out.push_back({"ending_short_btn.png", "main_game1", 130, 60,
                   [](cairo_t* cr, int w, int h) { paintPlainButton(cr, w, h, hex(0x3ab0ff)); }});
}

}  // namespace art
