// Characters of the board: the slingshot cluster, Mama, the armoured companion with its overlays, the balloons,
// the visitor and the alert marks.
#include "Canvas.h"
#include "Frames.h"

#include <cmath>
#include <cstdio>
#include <tuple>

namespace art {
namespace {

const Rgb kWood = hex(0xb8742e);
const Rgb kSkin = hex(0xffd2a6);
const Rgb kMama = hex(0x5cc85a);
const Rgb kBelly = hex(0xfff0b8);
const Rgb kPlate = hex(0xff9a3a);
const Rgb kTank = hex(0x6aa8e8);
const Rgb kInk = hex(0x2a1a0e);

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColour(cr, darker(c, 0.6));
    cairo_set_line_width(cr, width + 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void eye(cairo_t* cr, double x, double y, double r, double lookX, double lookY) {
    ellipsePath(cr, x, y, r, r * 1.1);
    setColour(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    stroke(cr, kInk, 2);
    ellipsePath(cr, x + lookX * r * 0.35, y + lookY * r * 0.3, r * 0.55, r * 0.6);
    setColour(cr, kInk);
    cairo_fill(cr);
    ellipsePath(cr, x + lookX * r * 0.35 - r * 0.2, y + lookY * r * 0.3 - r * 0.25, r * 0.2, r * 0.2);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

void crossEye(cairo_t* cr, double x, double y, double r) {
    cairo_move_to(cr, x - r, y - r);
    cairo_line_to(cr, x + r, y + r);
    cairo_move_to(cr, x + r, y - r);
    cairo_line_to(cr, x - r, y + r);
    stroke(cr, kInk, 3.5);
}

// ---- slingshot cluster ----

void paintSlingshot(cairo_t* cr, int w, int h) {
    // Bands tie 20 px in from each side, 56 px below the top; the egg rests at 160 px from the top.
    const double cx = w / 2.0;
    cairo_move_to(cr, cx - 14, h);
    cairo_line_to(cr, cx - 12, 140);
    cairo_curve_to(cr, cx - 30, 120, 14, 100, 12, 46);
    cairo_line_to(cr, 30, 44);
    cairo_curve_to(cr, 34, 96, cx - 10, 108, cx, 122);
    cairo_curve_to(cr, cx + 10, 108, w - 34, 96, w - 30, 44);
    cairo_line_to(cr, w - 12, 46);
    cairo_curve_to(cr, w - 14, 100, cx + 30, 120, cx + 12, 140);
    cairo_line_to(cr, cx + 14, h);
    cairo_close_path(cr);
    fillOutlined(cr, kWood, 0, 0, w, h, 4);
    // Wood grain and the leather wrap where the hand would hold it.
    for (double y : {165.0, 180.0, 195.0}) {
        cairo_rectangle(cr, cx - 14, y, 28, 8);
        setColour(cr, hex(0x7a3a1a));
        cairo_fill(cr);
    }
    for (double x : {21.0, w - 21.0}) {
        ellipsePath(cr, x, 56, 11, 8);
        setColour(cr, hex(0x6a3a1a));
        cairo_fill(cr);
        ellipsePath(cr, x, 44, 9, 6);
        fillOutlined(cr, lighter(kWood, 0.2), x - 9, 38, x + 9, 50, 2.5);
    }
    gloss(cr, 24, 80, 4, 18, 0.35);
}

void paintArrowBody(cairo_t* cr, int w, int h) {
    for (double y = 2; y < h; y += 14) {
        roundedRect(cr, w / 2.0 - 5, y, 10, 9, 4);
        setColour(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        stroke(cr, hex(0x3a6ab0), 2);
    }
}

void paintArrowHead(cairo_t* cr, int w, int h) {
    cairo_move_to(cr, w / 2.0, 3);
    cairo_line_to(cr, w - 3, h - 4);
    cairo_line_to(cr, w / 2.0, h - 12);
    cairo_line_to(cr, 3, h - 4);
    cairo_close_path(cr);
    setColour(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    stroke(cr, hex(0x3a6ab0), 3);
}

void paintRubber(cairo_t* cr, int w, int h) {
    roundedRect(cr, 1, 2, w - 2, h - 4, 4);
    fillOutlined(cr, hex(0x8a4a2a), 0, 2, 0, h - 2, 2);
    cairo_move_to(cr, 4, h / 2.0 - 1);
    cairo_line_to(cr, w - 4, h / 2.0 - 1);
    stroke(cr, hex(0xd08a5a), 1.5, 0.8);
}

// The hand hangs from the egg's centre (top of the picture) and grips it from below.
void paintHand(cairo_t* cr, int w, int, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, 4);
    cairo_rotate(cr, tilt);
    // A little under full size, so the thumb and the sleeve's corners stay inside the frame when the hand leans.
    cairo_scale(cr, 0.92, 0.92);
    // Wrist and sleeve.
    roundedRect(cr, -11, 30, 22, 40, 6);
    fillOutlined(cr, kSkin, -11, 30, 11, 60, 2.5);
    roundedRect(cr, -14, 50, 28, 24, 5);
    fillOutlined(cr, hex(0x3a8ae0), -14, 50, 14, 70, 2.5);
    // Palm with four curled fingers on top.
    ellipsePath(cr, 0, 26, 20, 14);
    fillOutlined(cr, kSkin, -20, 14, 20, 40, 2.5);
    for (int i = 0; i < 4; ++i) {
        ellipsePath(cr, -15 + i * 10, 12, 5.5, 8);
        fillOutlined(cr, kSkin, -20, 4, 20, 20, 2.2);
    }
    ellipsePath(cr, 21, 26, 5, 9);
    fillOutlined(cr, kSkin, 16, 16, 26, 36, 2.2);
    cairo_restore(cr);
}

// ---- Mama ----

void mamaBody(cairo_t* cr, int w, int, bool defeated) {
    (void)w;
    // Tail sweeping to the left behind her.
    cairo_move_to(cr, 40, 110);
    cairo_curve_to(cr, 10, 118, 4, 140, 2, 150);
    cairo_curve_to(cr, 20, 146, 34, 140, 52, 138);
    cairo_close_path(cr);
    fillOutlined(cr, kMama, 0, 110, 50, 150, 3);
    // Back plates along the top of the body.
    const double plates[][3] = {{22, 92, 14}, {30, 72, 17}, {46, 56, 19}, {66, 52, 17}};
    for (auto& p : plates) {
        cairo_move_to(cr, p[0] - p[2] * 0.7, p[1] + p[2] * 0.6);
        cairo_line_to(cr, p[0] - p[2] * 0.2, p[1] - p[2]);
        cairo_line_to(cr, p[0] + p[2] * 0.7, p[1] + p[2] * 0.4);
        cairo_close_path(cr);
        fillOutlined(cr, kPlate, p[0] - p[2], p[1] - p[2], p[0] + p[2], p[1] + p[2], 3);
    }
    // Legs.
    for (double x : {40.0, 86.0}) {
        roundedRect(cr, x, 130, 26, 28, 10);
        fillOutlined(cr, darker(kMama, 0.1), x, 130, x + 26, 158, 3);
        for (int t = 0; t < 3; ++t) {
            ellipsePath(cr, x + 5 + t * 8, 156, 3.2, 2.4);
            setColour(cr, {1, 1, 1});
            cairo_fill(cr);
        }
    }
    // Body and belly.
    ellipsePath(cr, 68, 106, 50, 42);
    fillOutlined(cr, kMama, 18, 64, 118, 148, 3.5);
    ellipsePath(cr, 82, 112, 30, 30);
    setColour(cr, kBelly);
    cairo_fill(cr);
    for (double y : {96.0, 108.0, 120.0}) {
        cairo_arc(cr, 82, y - 20, 26, M_PI * 0.3, M_PI * 0.7);
        stroke(cr, hex(0xe0c890), 2);
    }
    // Speckles on the back.
    for (auto& s : {std::pair{36.0, 100.0}, {48.0, 84.0}, {30.0, 118.0}}) {
        ellipsePath(cr, s.first, s.second, 4, 3);
        setColour(cr, darker(kMama, 0.2));
        cairo_fill(cr);
    }
    // Head.
    ellipsePath(cr, 88, 38, 34, 28);
    fillOutlined(cr, kMama, 54, 10, 122, 66, 3.5);
    ellipsePath(cr, 112, 46, 12, 10);
    setColour(cr, lighter(kMama, 0.25));
    cairo_fill(cr);
    ellipsePath(cr, 116, 42, 2, 1.5);
    ellipsePath(cr, 108, 42, 2, 1.5);
    setColour(cr, kInk);
    cairo_fill(cr);
    if (defeated) {
        crossEye(cr, 80, 30, 6);
        crossEye(cr, 100, 30, 6);
        cairo_move_to(cr, 88, 54);
        cairo_curve_to(cr, 96, 50, 104, 50, 110, 56);
        stroke(cr, kInk, 3);
        ellipsePath(cr, 104, 60, 5, 7);
        setColour(cr, hex(0xff6a7a));
        cairo_fill(cr);
    } else {
        eye(cr, 80, 30, 9, 0.6, 0);
        eye(cr, 100, 29, 9, 0.6, 0);
        // Lashes: she is Mama.
        for (double x : {74.0, 94.0}) {
            cairo_move_to(cr, x, 21);
            cairo_line_to(cr, x - 4, 16);
            stroke(cr, kInk, 2);
        }
        cairo_arc(cr, 98, 48, 10, M_PI * 0.1, M_PI * 0.85);
        stroke(cr, kInk, 3);
        ellipsePath(cr, 70, 46, 5, 3);
        setColour(cr, hex(0xff7a8a), 0.7);
        cairo_fill(cr);
    }
    // Arms reaching forward to hold the next egg at her right edge.
    limb(cr, 98, 92, 118, 104, 10, kMama);
    limb(cr, 112, 86, 134, 98, 10, kMama);
}

void paintMama(cairo_t* cr, int w, int h) { mamaBody(cr, w, h, false); }

void paintMamaDefeated(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h);
    cairo_rotate(cr, 0.12);
    cairo_scale(cr, 0.96, 0.96);
    cairo_translate(cr, -w / 2.0, -h);
    mamaBody(cr, w, h, true);
    cairo_restore(cr);
    for (auto& s : {std::pair{60.0, 8.0}, {86.0, 4.0}, {112.0, 10.0}}) {
        starPath(cr, s.first, s.second + 4, 7, 3, 5);
        setColour(cr, hex(0xffe03a));
        cairo_fill_preserve(cr);
        stroke(cr, hex(0xa06a00), 1.5);
    }
}

void paintAlertMark(cairo_t* cr, int w, int h) {
    cairo_move_to(cr, w * 0.28, 4);
    cairo_line_to(cr, w * 0.72, 4);
    cairo_line_to(cr, w * 0.6, h * 0.68);
    cairo_line_to(cr, w * 0.4, h * 0.68);
    cairo_close_path(cr);
    ellipsePath(cr, w / 2.0, h * 0.85, w * 0.16, w * 0.16);
    setColour(cr, hex(0xff3a2a));
    cairo_fill_preserve(cr);
    stroke(cr, {1, 1, 1}, 3.5);
}

// ---- the armoured companion ----
// Faces left: the eye overlay is centred at (84.6, 56) and the mouth at (46.5, 71) from the top left.

void tankBody(cairo_t* cr, int w, int, int pose) {
    (void)w;
    // Legs.
    for (double x : {56.0, 104.0}) {
        roundedRect(cr, x, 112, 22, 32, 8);
        fillOutlined(cr, darker(kTank, 0.15), x, 112, x + 22, 144, 3);
    }
    // Shell dome with armour studs.
    cairo_move_to(cr, 40, 118);
    cairo_curve_to(cr, 40, 50, 80, 34, 108, 36);
    cairo_curve_to(cr, 136, 38, 144, 80, 142, 118);
    cairo_close_path(cr);
    fillOutlined(cr, kTank, 40, 36, 142, 118, 3.5);
    const double studs[][2] = {{70, 60}, {96, 50}, {122, 58}, {84, 84}, {112, 80}, {136, 90}, {98, 104}, {126, 108}};
    for (auto& s : studs) {
        starPath(cr, s[0], s[1], 8, 5, 6);
        fillOutlined(cr, hex(0xffd24a), s[0] - 8, s[1] - 8, s[0] + 8, s[1] + 8, 2);
    }
    cairo_move_to(cr, 42, 116);
    cairo_line_to(cr, 142, 116);
    stroke(cr, darker(kTank, 0.5), 4);
    // Tail club on the right, inside the frame.
    ellipsePath(cr, 142, 112, 5, 8);
    fillOutlined(cr, hex(0xffd24a), 136, 104, 146, 120, 2);
    // The cannon on its back; it recoils and smokes on the firing pose.
    const double recoil = pose == 2 ? 5 : 0;
    cairo_save(cr);
    cairo_translate(cr, 116 - recoil * 0.5, 54 + recoil * 0.8);
    cairo_rotate(cr, 0.45);
    roundedRect(cr, -8, -28, 16, 32, 4);
    fillOutlined(cr, hex(0x7a8494), -8, -28, 8, 0, 3);
    roundedRect(cr, -10, -32, 20, 8, 3);
    fillOutlined(cr, hex(0x5a6474), -10, -32, 10, -24, 2.5);
    if (pose == 2) {
        for (auto& p : {std::tuple{0.0, -40.0, 9.0}, {-9.0, -46.0, 7.0}, {7.0, -48.0, 6.0}}) {
            ellipsePath(cr, std::get<0>(p), std::get<1>(p), std::get<2>(p), std::get<2>(p));
            setColour(cr, hex(0xf0ece4), 0.95);
            cairo_fill_preserve(cr);
            stroke(cr, hex(0x9a948a), 2);
        }
        starPath(cr, 0, -34, 9, 4, 6);
        setColour(cr, hex(0xffb21e));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Head in front, to the left, carrying the face.
    ellipsePath(cr, 62, 68, 48, 34);
    fillOutlined(cr, lighter(kTank, 0.25), 14, 34, 110, 102, 3.5);
    ellipsePath(cr, 26, 64, 4, 3);
    setColour(cr, kInk);
    cairo_fill(cr);
    ellipsePath(cr, 60, 84, 6, 4);
    setColour(cr, hex(0xff8aa0), 0.6);
    cairo_fill(cr);
    if (pose == 4) {  // defeated
        crossEye(cr, 76, 56, 6);
        crossEye(cr, 94, 56, 6);
        cairo_move_to(cr, 36, 76);
        cairo_curve_to(cr, 42, 70, 52, 70, 58, 76);
        stroke(cr, kInk, 3);
    } else if (pose != 3) {  // the speaking body leaves the mouth to its overlay
        cairo_arc(cr, 46.5, 66, 10, M_PI * 0.2, M_PI * 0.8);
        stroke(cr, kInk, 3);
    }
}

void paintTank(cairo_t* cr, int w, int h, int pose) { tankBody(cr, w, h, pose); }

// Eyes: 1 at rest, 2 glancing towards the slingshot, 3 half shut, 4 blink.
void paintTankEyes(cairo_t* cr, int w, int h, int frame) {
    for (double x : {w * 0.27, w * 0.73}) {
        if (frame == 4) {
            cairo_arc(cr, x, h * 0.45, 6, M_PI * 0.1, M_PI * 0.9);
            stroke(cr, kInk, 3);
            continue;
        }
        ellipsePath(cr, x, h / 2.0, 7.5, 8);
        setColour(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        stroke(cr, kInk, 2);
        const double look = frame == 2 ? -1 : 0;
        ellipsePath(cr, x + look * 3, h / 2.0 + 1, 4, 5);
        setColour(cr, kInk);
        cairo_fill(cr);
        ellipsePath(cr, x + look * 3 - 1.5, h / 2.0 - 1.5, 1.5, 1.5);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
        if (frame == 3) {
            // The upper lid, shaped by the eye.
            cairo_save(cr);
            ellipsePath(cr, x, h / 2.0, 8.5, 9);
            cairo_clip(cr);
            cairo_rectangle(cr, x - 9, 0, 18, h / 2.0);
            setColour(cr, lighter(kTank, 0.25));
            cairo_fill(cr);
            cairo_restore(cr);
            cairo_arc(cr, x, h / 2.0, 7.5, M_PI, 2 * M_PI);
            stroke(cr, kInk, 2);
            cairo_move_to(cr, x - 7.5, h / 2.0);
            cairo_line_to(cr, x + 7.5, h / 2.0);
            stroke(cr, kInk, 2.5);
        }
    }
}

// Mouth: 1 closed smile ... 4 wide open.
void paintTankMouth(cairo_t* cr, int w, int h, int frame) {
    const double cx = w / 2.0, cy = h / 2.0;
    if (frame == 1) {
        cairo_arc(cr, cx, cy - 6, 10, M_PI * 0.2, M_PI * 0.8);
        stroke(cr, kInk, 3);
        return;
    }
    const double open = (frame - 1) * 2.2;  // the widest stays inside the frame
    ellipsePath(cr, cx, cy, 6 + open * 0.8, 1.5 + open);
    setColour(cr, hex(0x8a1a2a));
    cairo_fill_preserve(cr);
    stroke(cr, kInk, 2.5);
    ellipsePath(cr, cx, cy + open * 0.55, 3 + open * 0.4, 1 + open * 0.35);
    setColour(cr, hex(0xff6a7a));
    cairo_fill(cr);
}

// ---- balloons and words ----

// A rounded-square oval (|x/rx|^4 + |y/ry|^4 = 1): fuller at the corners than an ellipse, so a word of two lines
// fits inside the balloon's outline.
void balloonBodyPath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 120; ++i) {
        const double a = i * 2 * M_PI / 120, c = std::cos(a), s = std::sin(a);
        const double x = std::copysign(std::sqrt(std::abs(c)), c), y = std::copysign(std::sqrt(std::abs(s)), s);
        if (i == 0)
            cairo_move_to(cr, cx + rx * x, cy + ry * y);
        else
            cairo_line_to(cr, cx + rx * x, cy + ry * y);
    }
    cairo_close_path(cr);
}

void paintSpeechBalloon(cairo_t* cr, int w, int h) {
    // The word sits at (0.5 w, 0.6 h) from the bottom left; the tail points down to the speaker at the lower left.
    const double cx = w / 2.0 + 1, cy = h * 0.4, rx = w / 2.0 - 5, ry = h * 0.4 - 5;
    cairo_move_to(cr, 40, 80);
    cairo_line_to(cr, 14, h - 4.0);
    cairo_line_to(cr, 70, 86);
    cairo_close_path(cr);
    balloonBodyPath(cr, cx, cy, rx, ry);
    setColour(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    stroke(cr, kInk, 4);
    // Cover the seam between the tail and the body.
    cairo_move_to(cr, 42, 79);
    cairo_line_to(cr, 22, h - 12.0);
    cairo_line_to(cr, 67, 84);
    cairo_close_path(cr);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    balloonBodyPath(cr, cx, cy, rx - 3, ry - 3);
    cairo_fill(cr);
}

// A balloon word in bold comic capitals; a long phrase is given on two lines ('\n') so it stays big enough to read on a phone.
void paintWord(cairo_t* cr, int w, int h, const std::string& text, Rgb top, Rgb bottom) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    const double pitch = double(h) / lines.size();
    TextStyle s;
    // Comic lettering: capitals that stay readable in a balloon, where the script face's joined capitals do not.
    s.face = Face::Round;
    s.size = std::min(40.0, pitch * 1.05);
    s.fill = top;
    s.fillBottom = bottom;
    s.outline = kInk;
    s.outlineWidth = lines.size() > 1 ? 4 : 5;
    s.shadow = 2;
    for (std::size_t i = 0; i < lines.size(); ++i) drawText(cr, lines[i], s, w / 2.0, pitch * (i + 0.5), w - 6.0);
}

// ---- the visitor ----

void paintWhirley(cairo_t* cr, int w, int h, int frame) {
    const bool right = frame > 12;
    const int step = (frame - 1) % 12;
    const double flap = std::sin(step * 2 * M_PI / 12);  // +1 wings up, -1 wings down
    cairo_save(cr);
    if (right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    const Rgb body = hex(0xb86ae8), wing = hex(0xffa0d8);
    // Legs that reach down either side of the egg the game hangs under the body (its top just under the body, its
    // widest part below the frame) and claws that curl in to grip it, so the visitor reads as carrying the egg.
    for (int side : {-1, 1}) {
        const double hipX = w / 2.0 + side * 14, footX = w / 2.0 + side * 41;
        const auto leg = [&] {
            cairo_move_to(cr, hipX, 66);
            cairo_curve_to(cr, hipX + side * 18, 70, footX + side * 2, 80, footX, h - 14.0);
            cairo_line_to(cr, footX - side * 9, h - 5.0);
        };
        leg();
        stroke(cr, hex(0x9a4a00), 7);
        leg();
        stroke(cr, hex(0xffa41e), 4);
    }
    // Wings, one each side, flapping together.
    for (int side : {-1, 1}) {
        const double baseX = w / 2.0 + side * 14, baseY = 50;
        const double tipX = w / 2.0 + side * 54, tipY = 44 - flap * 30;  // the tips stay inside the frame
        cairo_move_to(cr, baseX, baseY - 8);
        cairo_curve_to(cr, baseX + side * 20, tipY - 10, tipX - side * 10, tipY - 6, tipX, tipY);
        cairo_curve_to(cr, tipX - side * 12, tipY + 14, baseX + side * 16, baseY + 14, baseX, baseY + 8);
        cairo_close_path(cr);
        fillOutlined(cr, wing, std::min(baseX, tipX), tipY - 10, std::max(baseX, tipX), baseY + 14, 3);
    }
    // Round body and head looking in the flight direction (left before mirroring).
    ellipsePath(cr, w / 2.0, 52, 22, 20);
    fillOutlined(cr, body, w / 2.0 - 22, 32, w / 2.0 + 22, 72, 3);
    ellipsePath(cr, w / 2.0 + 2, 58, 12, 10);
    setColour(cr, lighter(body, 0.55));
    cairo_fill(cr);
    ellipsePath(cr, w / 2.0 - 16, 30, 16, 14);
    fillOutlined(cr, body, w / 2.0 - 32, 16, w / 2.0, 44, 3);
    // Crest and beak.
    cairo_move_to(cr, w / 2.0 - 8, 20);
    cairo_line_to(cr, w / 2.0 + 14, 8);
    cairo_line_to(cr, w / 2.0 - 2, 28);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xff6a9a), w / 2.0 - 8, 8, w / 2.0 + 14, 28, 2.5);
    cairo_move_to(cr, w / 2.0 - 28, 28);
    cairo_line_to(cr, w / 2.0 - 52, 36);
    cairo_line_to(cr, w / 2.0 - 26, 40);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xffc21e), w / 2.0 - 52, 28, w / 2.0 - 26, 40, 2.5);
    eye(cr, w / 2.0 - 18, 26, 6, -0.7, 0.1);
    cairo_restore(cr);
}

void paintWhirleyBanner(cairo_t* cr, int w, int h) {
    roundedRect(cr, 3, 3, w - 6.0, h - 6.0, (h - 6) / 2.0);
    fillOutlined(cr, hex(0xffe14a), 0, 0, 0, h, 4);
    roundedRect(cr, 9, 9, w - 18.0, h - 18.0, (h - 18) / 2.0);
    stroke(cr, hex(0xff8a1e), 2.5, 0.9);
    TextStyle s;
    s.face = Face::Round;
    s.size = 40;
    s.fill = hex(0xff4a2a);
    s.fillBottom = hex(0xc81a1a);
    s.outline = {1, 1, 1};
    s.outlineWidth = 5;
    s.shadow = 0;
    drawText(cr, "WHIRLEY'S COMING!", s, w / 2.0, h / 2.0, w - 40.0);
}

void paintWhirleyAlert(cairo_t* cr, int w, int h) {
    cairo_move_to(cr, w / 2.0, 6);
    cairo_line_to(cr, w - 5.0, h - 10.0);
    cairo_line_to(cr, 5, h - 10.0);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xffd21e), 0, 0, 0, h, 6);
    TextStyle s;
    s.size = 58;
    s.fill = hex(0xe8281a);
    s.fillBottom = hex(0xa01010);
    s.outline = {1, 1, 1};
    s.outlineWidth = 4;
    s.shadow = 0;
    drawText(cr, "!", s, w / 2.0, h * 0.6, w);
}

}  // namespace

void addCharacterFrames(FrameList& out) {
    out.push_back({"Slingshot.png", "main_game", 160, 240, paintSlingshot});
    out.push_back({"arrow_body.png", "main_game", 16, 60, paintArrowBody});
    out.push_back({"arrow_head.png", "main_game", 40, 40, paintArrowHead});
    out.push_back({"rubber.png", "main_game", 60, 12, paintRubber});
    out.push_back({"hand_middle.png", "main_game", 70, 70, [](cairo_t* cr, int w, int h) { paintHand(cr, w, h, 0); }});
    out.push_back({"hand_left.png", "main_game", 70, 70, [](cairo_t* cr, int w, int h) { paintHand(cr, w, h, 0.3); }});
    out.push_back({"hand_right.png", "main_game", 70, 70, [](cairo_t* cr, int w, int h) { paintHand(cr, w, h, -0.3); }});
    out.push_back({"steggy.png", "main_game", 150, 160, paintMama});
    out.push_back({"steggy_die.png", "main_game", 150, 160, paintMamaDefeated});
    out.push_back({"steggy_alert.png", "main_game", 40, 60, paintAlertMark});
    out.push_back({"tanksheet_01.png", "main_game", 150, 150, [](cairo_t* cr, int w, int h) { paintTank(cr, w, h, 1); }});
    out.push_back({"tanksheet_02.png", "main_game", 150, 150, [](cairo_t* cr, int w, int h) { paintTank(cr, w, h, 2); }});
    out.push_back({"tanksheet_03.png", "main_game", 150, 150, [](cairo_t* cr, int w, int h) { paintTank(cr, w, h, 3); }});
    out.push_back({"tanksheet_die.png", "main_game", 150, 150, [](cairo_t* cr, int w, int h) { paintTank(cr, w, h, 4); }});
    out.push_back({"tanksheet_alert.png", "main_game", 40, 60, paintAlertMark});
    for (int i = 1; i <= 4; ++i) {
        out.push_back({"tank_eye_0" + std::to_string(i) + ".png", "main_game", 36, 20,
                       [i](cairo_t* cr, int w, int h) { paintTankEyes(cr, w, h, i); }});
        out.push_back({"tank_mouth_0" + std::to_string(i) + ".png", "main_game", 30, 20,
                       [i](cairo_t* cr, int w, int h) { paintTankMouth(cr, w, h, i); }});
    }
    out.push_back({"textballoons_02.png", "main_game", 200, 120, paintSpeechBalloon});
    const struct {
        const char* text;
        std::uint32_t top, bottom;
    } words[6] = {{"WHIRLEY'S\nCOMING!", 0xff6a2a, 0xd8200a}, {"FIRE IN\nTHE HOLE!", 0xffb21e, 0xe84a0a},
                  {"CHARGE!", 0x6ae04a, 0x1a9a2a},           {"KABOOM!", 0xff5a2a, 0xc8100a},
                  {"BLAST IT!", 0xffd21e, 0xff7a0a},         {"HURRY UP!", 0x5ab8ff, 0x1a5ad8}};
    for (int i = 0; i < 6; ++i) {
        const std::string text = words[i].text;
        const Rgb top = hex(words[i].top), bottom = hex(words[i].bottom);
        out.push_back({"tank_sheet_tex_0" + std::to_string(i + 1) + ".png", "main_game", 170, 60,
                       [text, top, bottom](cairo_t* cr, int w, int h) { paintWord(cr, w, h, text, top, bottom); }});
    }
    for (int i = 1; i <= 24; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Whirley_%02d.png", i);
        out.push_back({name, "main_game", 120, 100, [i](cairo_t* cr, int w, int h) { paintWhirley(cr, w, h, i); }});
    }
    out.push_back({"whirley_ballon.png", "main_game", 300, 80, paintWhirleyBanner});
    out.push_back({"whirley_alert.png", "main_game", 100, 100, paintWhirleyAlert});
}

}  // namespace art
