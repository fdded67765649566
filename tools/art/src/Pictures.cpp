// The plain pictures loaded as files: splash, logo, the drag hint and the rate popup.
#include "Canvas.h"
#include "Frames.h"

#include <cmath>

namespace art {
namespace {

const Rgb kInk = hex(0x2a1a0e);

void paintSplash(cairo_t* cr, int w, int h) {
    // The play background, standing on the bottom edge, with the ground, eggs and the mascot.
    cairo_save(cr);
    cairo_translate(cr, 0, h - 1700.0);
    paintPlayBackground(cr, w, 1700);
    cairo_restore(cr);
    cairo_rectangle(cr, 0, h - 120.0, w, 120);
    setColour(cr, hex(0x58b85a));
    cairo_fill(cr);
    const auto& balls = ballNamesInKindOrder();
    for (int i = 0; i < 7; ++i) paintEgg(cr, balls[i], 120 + i * 86.0, h - 84.0 - (i % 2) * 16, 60, 64);
    // Tall phones scale the picture up to their height and lose about 67 px on each side: the mascot keeps
    // inside that, left of the greeting, standing on the ground.
    cairo_save(cr);
    cairo_translate(cr, 70, h - 280.0);
    paintMascot(cr, 150, 150, true);
    cairo_restore(cr);
}

void paintLogo(cairo_t* cr, int w, int h) {
    TextStyle big;
    big.size = 120;
    big.fill = hex(0xfff06a);
    big.fillBottom = hex(0xff8a1e);
    big.outline = kInk;
    big.outlineWidth = 14;
    big.shadow = 6;
    drawText(cr, "Pellomar", big, w / 2.0, h * 0.36, w - 20.0);
    TextStyle small = big;
    small.size = 80;
    small.fill = hex(0x9af06a);
    small.fillBottom = hex(0x2aa83a);
    small.outlineWidth = 11;
    drawText(cr, "Brisquet", small, w / 2.0 + 40, h * 0.74, w * 0.7);
    paintEgg(cr, "ball_blue.png", 70, h * 0.76, 64, 70);
    paintEgg(cr, "ball_pink.png", w - 40.0, h * 0.16, 46, 50);
}

void paintFinger(cairo_t* cr, int w, int h) {
    const Rgb glove = hex(0xffffff);
    // Index finger pointing up, fist below, cuff at the bottom.
    roundedRect(cr, w * 0.36, 6, 26, 70, 13);
    fillOutlined(cr, glove, 0, 0, w, h, 4);
    roundedRect(cr, w * 0.2, 56, w * 0.62, 52, 22);
    fillOutlined(cr, glove, 0, 0, w, h, 4);
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, w * 0.58 + i * 12, 64);
        cairo_line_to(cr, w * 0.58 + i * 12, 84);
        stroke(cr, kInk, 3);
    }
    roundedRect(cr, w * 0.24, 104, w * 0.54, 28, 8);
    fillOutlined(cr, hex(0x4ab8ff), 0, 104, 0, 132, 4);
    gloss(cr, w * 0.44, 24, 5, 12, 0.8);
}

void paintRatePanel(cairo_t* cr, int w, int h) {
    framedPanel(cr, w, h, 6, 24, 56, hex(0xfff4d8));  // its own texts are dark
    TextStyle title;
    title.size = 64;
    title.fill = hex(0xff8a1e);
    title.fillBottom = hex(0xe8421a);
    title.outline = kInk;
    title.outlineWidth = 8;
    title.shadow = 3;
    drawText(cr, "Enjoying the game?", title, w / 2.0, 110, w - 90.0);
    for (int i = 0; i < 5; ++i) {
        const double x = w / 2.0 + (i - 2) * 100, y = 240 - (i == 2 ? 14 : i % 2 ? 6 : 0);
        starPath(cr, x, y, 44, 20, 5);
        fillOutlined(cr, hex(0xffd21e), x - 44, y - 44, x + 44, y + 44, 4);
        gloss(cr, x - 10, y - 14, 10, 6, 0.7);
    }
    TextStyle body = title;
    body.face = Face::Round;
    body.size = 40;
    body.fill = hex(0x6a3a12);
    body.fillBottom = hex(0x6a3a12);
    body.outlineWidth = 0;
    body.shadow = 0;
    drawText(cr, "Give us five stars", body, w / 2.0, 350, w - 100.0);
    drawText(cr, "and tell your friends!", body, w / 2.0, 400, w - 100.0);
    cairo_save(cr);
    cairo_translate(cr, w / 2.0 - 90, 420);
    paintMascot(cr, 180, 180, true);
    cairo_restore(cr);
}

void paintRateButton(cairo_t* cr, int w, int h, const std::string& text, Rgb c) {
    roundedRect(cr, 4, 10, w - 8.0, h - 12.0, 40);
    setColour(cr, darker(c, 0.55));
    cairo_fill(cr);
    roundedRect(cr, 4, 4, w - 8.0, h - 14.0, 40);
    fillLit(cr, c, 0, 0, 0, h);
    stroke(cr, darker(c, 0.6), 4);
    roundedRect(cr, 20, 12, w - 40.0, 30, 15);
    setColour(cr, {1, 1, 1}, 0.25);
    cairo_fill(cr);
    TextStyle s;
    s.size = 54;
    s.fill = {1, 1, 1};
    s.fillBottom = hex(0xfff0c0);
    s.outline = darker(c, 0.65);
    s.outlineWidth = 7;
    s.shadow = 0;
    drawText(cr, text, s, w / 2.0, h / 2.0 - 4, w - 60.0);
}

}  // namespace

std::vector<PictureRecipe> plainPictures() {
    return {
        {"res/splash.png", 750, 1334, paintSplash},
        {"res/logo.png", 540, 320, paintLogo},
        {"images/finger.png", 120, 140, paintFinger},
        // The popup puts its buttons at a quarter of the screen's height, 167 pt (16:9) to 203 pt (tall phones)
        // under its middle: the panel reaches 250 pt down, and its lower part is left plain for them.
        {"images/rateUs.png", 620, 1000, paintRatePanel},
        // Side by side at 0.75 and 0.6 with 50 pt between, the rate button pulsing to 1.1, both stay on the panel.
        {"images/rateUs_yes.png", 280, 100,
         [](cairo_t* cr, int w, int h) { paintRateButton(cr, w, h, "RATE NOW", hex(0x4ac83a)); }},
        {"images/rateUs_no.png", 280, 100,
         [](cairo_t* cr, int w, int h) { paintRateButton(cr, w, h, "LATER", hex(0xe8523a)); }},
    };
}

}  // namespace art
