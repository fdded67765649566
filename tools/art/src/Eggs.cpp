// Eggs: the eighteen egg kinds, the measuring egg, the broken egg, shell pieces, hatchlings and the star sparks.
#include "Canvas.h"
#include "Frames.h"

#include <cmath>
#include <functional>
#include <map>

namespace art {
namespace {

// Both sizes are even so that crackFrames can halve them into exact 34 x 36 px quarters.
constexpr int kEggW = 68, kEggH = 72;  // the one egg picture size (34 x 36 pt)
// Besides the outline width, this sets the margin taken off the egg in eggFrame and crackFrames.
// Changing it resizes the eggs, and both places have to keep the same formula or the pieces no
// longer match the whole egg.
constexpr double kLine = 3.0;

using Pattern = std::function<void(cairo_t*, double cx, double cy, double w, double h)>;

// One row of the plain egg table. The name is the middle part of the file name, as in
// ball_green.png. The pattern only draws shapes; tinted sets the colour and alpha just before
// calling it.
struct PlainEgg {
    const char* name;
    std::uint32_t colour;
    std::uint32_t patternColour;
    double patternAlpha;
    Pattern pattern;
};

// A grid of five by five dots in which rows -1 and 1 are shifted by half a column. In C++ -1 % 2
// is -1, which still counts as true, so both odd rows move. Dots that fall outside the egg are cut
// off by the clip in shell.
void dots(cairo_t* cr, double cx, double cy, double w, double h) {
    for (int row = -2; row <= 2; ++row)
        for (int col = -2; col <= 2; ++col) {
            const double x = cx + col * w * 0.26 + (row % 2 ? w * 0.13 : 0), y = cy + row * h * 0.22;
            ellipsePath(cr, x, y, w * 0.075, w * 0.075);
        }
    cairo_fill(cr);
}

// The bars are twice as wide as the egg, so their ends lie outside the outline and the clip in
// shell shapes them.
void stripes(cairo_t* cr, double cx, double cy, double w, double h) {
    for (double k : {-0.22, 0.02, 0.26}) cairo_rectangle(cr, cx - w, cy + k * h - h * 0.06, 2 * w, h * 0.12);
    cairo_fill(cr);
}

void zigzag(cairo_t* cr, double cx, double cy, double w, double h) {
    for (double k : {-0.16, 0.2}) {
        const double y = cy + k * h;
        cairo_move_to(cr, cx - w, y);
        // Nine points, 0.15 w apart, run from -0.6 w to 0.6 w, just past the egg's half width of
        // 0.5 w. Even points dip and odd ones rise by 0.08 h.
        for (int i = 0; i <= 8; ++i) cairo_line_to(cr, cx - w * 0.6 + i * w * 0.15, y + (i % 2 ? -1 : 1) * h * 0.08);
        cairo_set_line_width(cr, h * 0.08);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
}

void stars(cairo_t* cr, double cx, double cy, double w, double h) {
    const double pts[][2] = {{-0.22, -0.18}, {0.2, -0.05}, {-0.12, 0.22}, {0.18, 0.3}, {0.0, -0.36}, {-0.32, 0.06}};
    for (auto& p : pts) starPath(cr, cx + p[0] * w, cy + p[1] * h, w * 0.1, w * 0.045, 5);
    cairo_fill(cr);
}

// Two circles around one point a little below the egg's middle. Radii depend on w alone, so they
// stay round on an egg that is taller than wide.
void rings(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_set_line_width(cr, w * 0.07);
    for (double r : {0.12, 0.28}) {
        ellipsePath(cr, cx, cy + 0.06 * h, w * r, w * r);
        cairo_stroke(cr);
    }
}

void hearts(cairo_t* cr, double cx, double cy, double w, double h) {
    const double pts[][2] = {{-0.2, -0.16}, {0.2, 0.0}, {-0.14, 0.24}, {0.1, -0.34}, {0.24, 0.32}};
    for (auto& p : pts) heartPath(cr, cx + p[0] * w, cy + p[1] * h, w * 0.16);
    cairo_fill(cr);
}

// The arms of all crosses are collected into one path and stroked once. The pattern colour is
// translucent, so stroking each arm separately would leave a stronger spot where two arms meet.
void crosses(cairo_t* cr, double cx, double cy, double w, double h) {
    const double pts[][2] = {{-0.2, -0.2}, {0.18, -0.12}, {-0.16, 0.16}, {0.2, 0.26}, {0.0, -0.38}, {0.0, 0.02}};
    cairo_set_line_width(cr, w * 0.06);
    // The cap style stays set after this function; the restore in shell puts the old one back
    // before the outline is drawn.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (auto& p : pts) {
        const double x = cx + p[0] * w, y = cy + p[1] * h, s = w * 0.07;
        cairo_move_to(cr, x - s, y);
        cairo_line_to(cr, x + s, y);
        cairo_move_to(cr, x, y - s);
        cairo_line_to(cr, x, y + s);
    }
    cairo_stroke(cr);
}

void diamonds(cairo_t* cr, double cx, double cy, double w, double h) {
    for (int row = -2; row <= 2; ++row)
        for (int col = -2; col <= 2; ++col) {
            // Keeps only cells whose row and column add up to an even number, which gives a
            // checkerboard of 13 of the 25 cells. A remainder of -1 also skips the cell.
            if ((row + col) % 2) continue;
            const double x = cx + col * w * 0.2, y = cy + row * h * 0.2, s = w * 0.09;
            cairo_move_to(cr, x, y - s);
            cairo_line_to(cr, x + s, y);
            cairo_line_to(cr, x, y + s);
            cairo_line_to(cr, x - s, y);
            cairo_close_path(cr);
        }
    cairo_fill(cr);
}

// Three lines of four waves, each wave 0.3 w long, from -0.6 w to 0.6 w so that both ends lie
// under the clip. Each wave is a crest curve followed by a trough curve.
void waves(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_set_line_width(cr, h * 0.055);
    for (double k : {-0.24, 0.0, 0.24}) {
        const double y = cy + k * h;
        cairo_move_to(cr, cx - w * 0.6, y);
        for (int i = 0; i < 4; ++i) {
            const double x0 = cx - w * 0.6 + i * w * 0.3;
            cairo_curve_to(cr, x0 + w * 0.075, y - h * 0.07, x0 + w * 0.225, y + h * 0.07 * 0 - h * 0.07, x0 + w * 0.15, y);
            cairo_curve_to(cr, x0 + w * 0.2, y + h * 0.07, x0 + w * 0.28, y + h * 0.07, x0 + w * 0.3, y);
        }
        cairo_stroke(cr);
    }
}

// Every plain colour carries its own pattern so that the nine stay apart without colour vision.
const std::vector<PlainEgg>& plainEggs() {
    // Built on the first call and shared by reference afterwards. paintEgg looks rows up by name,
    // so their order does not matter to it, but a changed name has to be changed in
    // ballNamesInKindOrder as well.
    static const std::vector<PlainEgg> eggs = {
        {"green", 0x45c443, 0xffffff, 0.55, dots},     {"red", 0xe83b35, 0xffffff, 0.5, stripes},
        {"blue", 0x2f8be6, 0xffffff, 0.55, zigzag},    {"yellow", 0xffd02e, 0xc46a00, 0.6, stars},
        {"violet", 0x9a52d8, 0xffffff, 0.55, rings},   {"pink", 0xff78b8, 0xffffff, 0.7, hearts},
        {"gray", 0x9aa3ad, 0x3d444c, 0.55, crosses},   {"orange", 0xff8a1f, 0xfff0c0, 0.6, diamonds},
        {"black", 0x353542, 0xd8d8f0, 0.55, waves},
    };
    return eggs;
}

// Scatters 14 small specks in a slightly darker shade of the shell. The same seed gives the same
// specks, which lets separate pictures of one egg agree.
void speckle(cairo_t* cr, Rgb c, double cx, double cy, double w, double h, std::uint32_t seed) {
    Random rnd(seed);
    setColour(cr, darker(c, 0.35), 0.45);
    for (int i = 0; i < 14; ++i) {
        // The square root spreads the specks evenly over the area; without it they would crowd
        // around the middle. The factor 0.45 keeps their centres within 0.45 of the width and
        // height.
        const double a = rnd.range(0, 2 * M_PI), r = std::sqrt(rnd.next()) * 0.45;
        ellipsePath(cr, cx + std::cos(a) * r * w, cy + std::sin(a) * r * h, rnd.range(0.6, 1.6), rnd.range(0.6, 1.4));
    }
    cairo_fill(cr);
}

// The shaded shell every egg starts from; the decoration callback draws inside the shell.
void shell(cairo_t* cr, Rgb c, double cx, double cy, double w, double h, const Pattern& inside, std::uint32_t seed,
           bool withSpeckles = true, double outlineDarkness = 0.6) {
    cairo_save(cr);
    eggPath(cr, cx, cy, w, h);
    // The clip below uses the same egg path, so this fill has to leave it in place.
    fillLitRadial(cr, c, cx, cy + 0.05 * h, 0.62 * std::max(w, h));
    cairo_save(cr);
    // From here to the inner restore everything is cut to the egg shape, which is why the patterns
    // may draw well past its edge.
    cairo_clip_preserve(cr);
    // cairo_clip_preserve keeps the egg as the current path. Without clearing it, the first fill
    // of a pattern would take in the egg outline and could flood the whole shell.
    cairo_new_path(cr);
    // An empty callback is allowed and leaves a bare shell.
    if (inside) inside(cr, cx, cy, w, h);
    // Specks come after the decoration, so they lie on top of it.
    if (withSpeckles) speckle(cr, c, cx, cy, w, h, seed);
    // Rim shade: the shell turns away from the light at its lower right.
    cairo_pattern_t* rim = cairo_pattern_create_radial(cx - 0.12 * w, cy - 0.12 * h, 0.2 * w, cx, cy, 0.62 * h);
    // The shade is fully clear up to three quarters of the gradient and then rises to 28% black at
    // the rim. The inner circle sits towards the upper left, so the dark part spreads wider at the
    // lower right.
    cairo_pattern_add_color_stop_rgba(rim, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(rim, 0.75, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(rim, 1, 0, 0, 0, 0.28);
    cairo_set_source(cr, rim);
    // Paint covers the whole clip region, so no path is needed here.
    cairo_paint(cr);
    cairo_pattern_destroy(rim);
    // The clip has to go before the outline is stroked, or the outer half of the line would be cut
    // away.
    cairo_restore(cr);
    // The path was cleared after clipping, and restore does not bring a path back, so the egg is
    // traced again.
    eggPath(cr, cx, cy, w, h);
    stroke(cr, darker(c, outlineDarkness), kLine);
    // Highlights go last so that they lie over the pattern, the specks and the outline.
    gloss(cr, cx - 0.18 * w, cy - 0.26 * h, 0.15 * w, 0.1 * h, 0.85);
    gloss(cr, cx + 0.2 * w, cy + 0.28 * h, 0.05 * w, 0.035 * h, 0.35);
    cairo_restore(cr);
}

// Turns a table row into a callback that shell can run: it sets the row's colour and alpha, then
// draws the pattern. The row is copied into the lambda, so the callback does not depend on the
// reference passed in.
Pattern tinted(const PlainEgg& e) {
    return [e](cairo_t* cr, double cx, double cy, double w, double h) {
        setColour(cr, hex(e.patternColour), e.patternAlpha);
        e.pattern(cr, cx, cy, w, h);
    };
}

// Layers run from back to front: white, iris, pupil, highlight and lid. The iris and pupil use w
// for both radii and so are true circles, while the white is an oval.
void eyeInside(cairo_t* cr, double cx, double cy, double w, double h) {
    const double ey = cy + 0.04 * h;
    ellipsePath(cr, cx, ey, w * 0.3, h * 0.22);
    setColour(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    stroke(cr, hex(0x3a2a10), 2);
    ellipsePath(cr, cx + w * 0.04, ey + h * 0.02, w * 0.15, w * 0.15);
    setColour(cr, hex(0x2a9a3a));
    cairo_fill(cr);
    ellipsePath(cr, cx + w * 0.05, ey + h * 0.02, w * 0.08, w * 0.08);
    setColour(cr, {0, 0, 0});
    cairo_fill(cr);
    ellipsePath(cr, cx + w * 0.0, ey - h * 0.03, w * 0.035, w * 0.035);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    // A lid line above the eye.
    cairo_arc(cr, cx, ey + h * 0.02, w * 0.36, M_PI * 1.15, M_PI * 1.85);
    stroke(cr, hex(0x5a3a10), 2.5);
}

void flowerInside(cairo_t* cr, double cx, double cy, double w, double h) {
    const double fy = cy + 0.05 * h;
    // Six petals at 60 degree steps. Their centres are 0.17 w apart and their radius is 0.12 w, so
    // neighbours overlap into a closed ring. They are filled as one path, then each circle is
    // outlined, and the yellow middle covers their inner tips.
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        ellipsePath(cr, cx + std::cos(a) * w * 0.17, fy + std::sin(a) * w * 0.17, w * 0.12, w * 0.12);
    }
    setColour(cr, hex(0xff6fa8));
    cairo_fill_preserve(cr);
    stroke(cr, hex(0xb0306a), 1.6);
    ellipsePath(cr, cx, fy, w * 0.1, w * 0.1);
    setColour(cr, hex(0xffd21e));
    cairo_fill_preserve(cr);
    stroke(cr, hex(0xb07a00), 1.6);
}

void starInside(cairo_t* cr, double cx, double cy, double w, double h) {
    starPath(cr, cx, cy + 0.06 * h, w * 0.32, w * 0.14, 5);
    setColour(cr, hex(0xffe14a));
    cairo_fill_preserve(cr);
    stroke(cr, hex(0xa06000), 2.2);
}

// Seven slanted bands, 0.12 w wide and 0.24 w apart, so band and gap are equal. Each leans left by
// 0.6 h from top to bottom and runs from h above to h below the middle, which keeps its ends
// hidden by the clip. It sets its own colour because this egg does not go through tinted.
void brownStripes(cairo_t* cr, double cx, double cy, double w, double h) {
    setColour(cr, hex(0xf3d9a8), 0.9);
    for (int i = -3; i <= 3; ++i) {
        const double x = cx + i * w * 0.24;
        cairo_move_to(cr, x - w * 0.05, cy - h);
        cairo_line_to(cr, x + w * 0.07, cy - h);
        cairo_line_to(cr, x + w * 0.07 - h * 0.6, cy + h);
        cairo_line_to(cr, x - w * 0.05 - h * 0.6, cy + h);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void rainbowInside(cairo_t* cr, double cx, double cy, double w, double h) {
    const std::uint32_t bands[] = {0xff3b3b, 0xff9a22, 0xffe03a, 0x4cd34a, 0x3aa0ff, 0x8a5ae0};
    for (int i = 0; i < 6; ++i) {
        setColour(cr, hex(bands[i]));
        // Each band is half a pixel taller than its sixth of the egg, so no seam of the shell
        // shows between two colours. The next band paints over the excess, and the clip removes
        // that of the last one.
        cairo_rectangle(cr, cx - w, cy - h / 2 + i * h / 6, 2 * w, h / 6 + 0.5);
        cairo_fill(cr);
    }
}

void stoneInside(cairo_t* cr, double cx, double cy, double w, double h) {
    // A fixed seed, so the blotches sit in the same places each time, including in every piece of
    // a picture drawn in parts.
    Random rnd(77);
    for (int i = 0; i < 7; ++i) {
        const double x = cx + rnd.range(-0.3, 0.3) * w, y = cy + rnd.range(-0.35, 0.35) * h;
        ellipsePath(cr, x, y, w * rnd.range(0.08, 0.15), h * rnd.range(0.05, 0.1));
        setColour(cr, hex(0x6c6258), 0.45);
        // Filled one at a time on purpose of the loop: the translucent blotches darken where they
        // overlap, unlike the specks, which share one fill.
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 0.1 * w, cy - 0.5 * h);
    cairo_line_to(cr, cx - 0.02 * w, cy - 0.28 * h);
    cairo_line_to(cr, cx - 0.14 * w, cy - 0.12 * h);
    cairo_line_to(cr, cx - 0.04 * w, cy + 0.05 * h);
    // Starts a second crack at the right edge. Both cracks belong to one path, so a single stroke
    // draws them alike.
    cairo_move_to(cr, cx + 0.5 * w, cy + 0.1 * h);
    cairo_line_to(cr, cx + 0.3 * w, cy + 0.16 * h);
    cairo_line_to(cr, cx + 0.24 * w, cy + 0.3 * h);
    stroke(cr, hex(0x3e3832), 2.2);
}

void fossilInside(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_move_to(cr, cx, cy + 0.05 * h);
    // A spiral of 39 short lines. The angle grows by 0.32 radians and the radius by 0.009 w per
    // step, so the last point is almost two full turns round at about 0.35 w, inside the shell.
    for (int i = 1; i < 40; ++i) {
        const double a = i * 0.32, r = 0.012 * w * i * 0.75;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + 0.05 * h + std::sin(a) * r);
    }
    stroke(cr, hex(0x8a6a3a), 3);
}

// Does not use shell, because that lays down a shell fill first while this egg is painted in
// translucent colours that let the background show through. It therefore has no clip, specks or
// rim shade, and everything it draws has to stay inside the outline by its own numbers.
void glassEgg(cairo_t* cr, double cx, double cy, double w, double h) {
    eggPath(cr, cx, cy, w, h);
    // Opacity falls from 0.85 at the highlight to 0.45 a little past halfway and rises to 0.8 at
    // the rim, so the egg looks thinnest between the two.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 0.2 * w, cy - 0.2 * h, 2, cx, cy, 0.6 * h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.55, 0.7, 0.92, 1.0, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.7, 0.95, 0.8);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    stroke(cr, hex(0x2a7ab8), kLine);
    // Glass reflections: a long curved streak and two sparkles.
    cairo_arc(cr, cx, cy, 0.3 * w, M_PI * 1.05, M_PI * 1.45);
    stroke(cr, {1, 1, 1}, 4, 0.95);
    // Angles grow clockwise because y points down, so this arc lies at the lower right, opposite
    // the long streak at the upper left.
    cairo_arc(cr, cx, cy + 0.04 * h, 0.34 * w, M_PI * 0.05, M_PI * 0.35);
    stroke(cr, {1, 1, 1}, 2.5, 0.7);
    starPath(cr, cx + 0.18 * w, cy - 0.2 * h, 5, 1.5, 4);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

}  // namespace

// addEggFrames makes one picture for each name here. Every name needs a match in paintEgg: nine
// come from the plain egg table and nine have a branch of their own. A name added only here would
// give an empty picture.
const std::vector<std::string>& ballNamesInKindOrder() {
    static const std::vector<std::string> names = {
        "ball_green.png",    "ball_red.png",         "ball_blue.png",      "ball_yellow.png",     "ball_violet.png",
        "ball_pink.png",     "ball_gray.png",        "ball_orange.png",    "ball_black.png",      "ball_orange_solid.png",
        "ball_blue_star.png", "ball_brown_strip.png", "ball_eye.png",       "ball_flower.png",     "ball_glass.png",
        "ball_rainbow.png",  "ball_stone.png",       "ball_fossil.png"};
    return names;
}

// Draws one egg centred on (cx, cy), chosen by its file name. The size is that of the shell path,
// so half of the outline falls outside it. An unknown name draws nothing and reports nothing.
void paintEgg(cairo_t* cr, const std::string& ballName, double cx, double cy, double w, double h) {
    // The seed comes from the name alone, not from the place or picture. The four crack pieces
    // each draw the whole egg again, and their specks line up only because of this.
    const std::uint32_t seed = seedOf(ballName);
    // Compares the whole file name, so ball_orange.png is caught here while ball_orange_solid.png
    // goes on to its own branch.
    for (const auto& e : plainEggs())
        if (ballName == std::string("ball_") + e.name + ".png") return shell(cr, hex(e.colour), cx, cy, w, h, tinted(e), seed);
    if (ballName == "ball_orange_solid.png") {
        // Solid: no pattern, deeper colour, a bold inner rim, so it never reads as the plain orange egg.
        shell(cr, hex(0xe5600a), cx, cy, w, h, [](cairo_t* c, double x, double y, double ww, double hh) {
            // The inner rim is a smaller egg, 0.72 by 0.74 of the shell, stroked but not filled.
            eggPath(c, x, y + 0.02 * hh, ww * 0.72, hh * 0.74);
            stroke(c, hex(0xffc06a), 3.5, 0.9);
        }, seed, false, 0.7);
    } else if (ballName == "ball_blue_star.png") {
        shell(cr, hex(0x2368d0), cx, cy, w, h, starInside, seed, false);
    } else if (ballName == "ball_brown_strip.png") {
        shell(cr, hex(0x9a5a2a), cx, cy, w, h, brownStripes, seed);
    } else if (ballName == "ball_eye.png") {
        shell(cr, hex(0xf4e2b8), cx, cy, w, h, eyeInside, seed, false, 0.7);
    } else if (ballName == "ball_flower.png") {
        shell(cr, hex(0xbdeeff), cx, cy, w, h, flowerInside, seed, false, 0.7);
    } else if (ballName == "ball_glass.png") {
        glassEgg(cr, cx, cy, w, h);
    } else if (ballName == "ball_rainbow.png") {
        // The bands hide the white base completely, but the base still decides the outline, which
        // comes out as a darkened white, a neutral grey that favours no band.
        shell(cr, hex(0xffffff), cx, cy, w, h, rainbowInside, seed, false, 0.75);
    } else if (ballName == "ball_stone.png") {
        shell(cr, hex(0xa89a88), cx, cy, w, h, stoneInside, seed, true, 0.7);
    } else if (ballName == "ball_fossil.png") {
        shell(cr, hex(0xe8d4a8), cx, cy, w, h, fossilInside, seed, true, 0.7);
    }
}

namespace {

// The picture name and the egg name are separate so that a second file can show an existing egg.
void eggFrame(FrameList& out, const std::string& name, const std::string& ball) {
    // With a 68 x 72 px frame the egg measures 60 x 64. Half the 3 px outline adds 1.5 px on each
    // side, which leaves 2.5 px clear.
    out.push_back({name, "main_game", kEggW, kEggH, [ball](cairo_t* cr, int w, int h) {
                       // The outline stays a pixel inside the frame on every side.
                       paintEgg(cr, ball, w / 2.0, h / 2.0, w - 2 * kLine - 2, h - 2 * kLine - 2);
                   }});
}

// The broken egg seen between its flying pieces: the pale inside of the shell with a yolk.
void paintBrokenEgg(cairo_t* cr, int w, int h) {
    const double cx = w / 2.0, cy = h / 2.0;
    eggPath(cr, cx, cy + 4, w * 0.8, h * 0.7);
    setColour(cr, hex(0xfffbe8), 0.9);
    cairo_fill_preserve(cr);
    stroke(cr, hex(0xd8c89a), 2);
    // The yolk sits lower than the shell's middle and is slightly wider than tall, so it looks as
    // if it has settled.
    ellipsePath(cr, cx, cy + 8, w * 0.2, w * 0.18);
    fillLitRadial(cr, hex(0xffb81e), cx, cy + 8, w * 0.22);
    stroke(cr, hex(0xd07800), 2);
    gloss(cr, cx - 4, cy + 4, 4, 3, 0.9);
}

// The four shell pieces together give the cracked egg; each is one quarter of the egg picture.
// Piece 1 is bottom-right, 2 bottom-left, 3 top-right, 4 top-left (as the board anchors them).
void crackFrames(FrameList& out) {
    // Set 1 is red, set 2 blue and set 3 green, an order of its own that differs from
    // ballNamesInKindOrder; the set number in the file name depends on it. The array hides the
    // setColour function inside this function.
    const char* setColour[9] = {"ball_red.png",  "ball_blue.png", "ball_green.png",  "ball_yellow.png", "ball_violet.png",
                                "ball_pink.png", "ball_gray.png", "ball_orange.png", "ball_black.png"};
    for (int set = 1; set <= 9; ++set)
        for (int piece = 1; piece <= 4; ++piece) {
            const std::string ball = setColour[set - 1];
            // Pieces 1 and 3 are the right half, 3 and 4 the top half. These two flags decide
            // everything else about a piece.
            const bool right = piece == 1 || piece == 3, top = piece >= 3;
            out.push_back({"Egg_crack_" + std::to_string(set) + "_" + std::to_string(piece) + ".png", "main_game", kEggW / 2,
                           kEggH / 2, [ball, right, top](cairo_t* cr, int w, int h) {
                               // Jagged cut along the two inner edges of the quarter (the ones at the egg's middle).
                               const double ox = right ? -w : 0, oy = top ? 0 : -h;
                               // The outer point is the picture corner at the egg's outside, the
                               // inner point the corner at the egg's middle. Piece 1 has its outer
                               // corner at (34, 36) and its inner one at (0, 0); piece 4 has them
                               // the other way round.
                               const double outerX = right ? w : 0, outerY = top ? 0 : h;
                               const double innerX = right ? 0 : w, innerY = top ? h : 0;
                               const double sx = right ? 1 : -1, sy = top ? -1 : 1;  // towards the piece
                               cairo_save(cr);
                               cairo_move_to(cr, outerX, outerY);
                               cairo_line_to(cr, outerX, innerY);
                               // Walks the horizontal cut from the outside to the middle; the next
                               // loop walks the vertical cut back out. The teeth reach 1 and 5 px
                               // into the piece in turn. Neighbouring pieces mirror each other, so
                               // once they are put together the gap between them varies from 2 to
                               // 10 px.
                               for (int i = 0; i <= 6; ++i)
                                   cairo_line_to(cr, outerX + (innerX - outerX) * i / 6.0, innerY + sy * ((i % 2) ? 5 : 1));
                               for (int i = 0; i <= 6; ++i)
                                   cairo_line_to(cr, innerX + sx * ((i % 2) ? 5 : 1), innerY + (outerY - innerY) * i / 6.0);
                               cairo_line_to(cr, innerX, outerY);
                               cairo_close_path(cr);
                               // The clip has to be set before the egg is drawn, and the restore
                               // below removes it again.
                               cairo_clip(cr);
                               // Draws the whole egg at full size, shifted so that the wanted
                               // quarter falls inside the picture. For piece 1 the offsets are -34
                               // and -36, which puts the egg's centre at (0, 0). It uses kEggW and
                               // kEggH because w and h are only half the egg here.
                               paintEgg(cr, ball, ox + kEggW / 2.0, oy + kEggH / 2.0, kEggW - 2 * kLine - 2,
                                        kEggH - 2 * kLine - 2);
                               cairo_restore(cr);
                           }});
        }
}

// Variant 1 gets a horn, variant 2 spikes, and 0 neither. Heights follow the picture size, but
// eyes, cheeks and spikes use fixed pixel offsets that suit the egg frame.
void paintHatchling(cairo_t* cr, int w, int h, Rgb skin, int variant) {
    const double cx = w / 2.0;
    // Head and body peeking out of the lower half of the shell.
    ellipsePath(cr, cx, h * 0.42, w * 0.3, h * 0.3);
    fillOutlined(cr, skin, cx - 20, 4, cx + 20, h * 0.7, 2.5);
    if (variant == 1) {  // little horn
        cairo_move_to(cr, cx - 4, h * 0.14);
        cairo_line_to(cr, cx, h * 0.05);
        cairo_line_to(cr, cx + 4, h * 0.14);
        cairo_close_path(cr);
        fillOutlined(cr, hex(0xfff1c8), 0, 0, w, h * 0.2, 2);
    } else if (variant == 2) {  // back spikes
        // Three separate triangles, 10 px wide and 12 px apart, gathered in one path so that they
        // share one fill and outline.
        for (int i = 0; i < 3; ++i) {
            const double x = cx - 12 + i * 12;
            cairo_move_to(cr, x - 5, h * 0.18);
            cairo_line_to(cr, x, h * 0.07);
            cairo_line_to(cr, x + 5, h * 0.18);
            cairo_close_path(cr);
        }
        fillOutlined(cr, hex(0xff9a3a), 0, 0, w, h * 0.2, 2);
    }
    // Big friendly eyes.
    for (double dx : {-8.5, 8.5}) {
        ellipsePath(cr, cx + dx, h * 0.38, 6.5, 7.5);
        setColour(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        stroke(cr, darker(skin, 0.6), 1.5);
        // Both pupils move 1 px to the right, so the two eyes look the same way.
        ellipsePath(cr, cx + dx + 1, h * 0.4, 3.5, 4.2);
        setColour(cr, hex(0x1a1a1a));
        cairo_fill(cr);
        ellipsePath(cr, cx + dx, h * 0.37, 1.4, 1.4);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    // Open, happy mouth and cheeks.
    cairo_arc(cr, cx, h * 0.5, 5, 0.15 * M_PI, 0.85 * M_PI);
    // Closing the arc draws a straight upper lip across its ends and gives the mouth its half-moon
    // shape.
    cairo_close_path(cr);
    setColour(cr, hex(0xb0303a));
    cairo_fill(cr);
    for (double dx : {-15.0, 15.0}) {
        ellipsePath(cr, cx + dx, h * 0.5, 3.5, 2.2);
        setColour(cr, hex(0xff7a8a), 0.6);
        cairo_fill(cr);
    }
    // Lower shell with a zigzag rim.
    cairo_move_to(cr, 4, h * 0.6);
    // Nine points from x = 4 to w - 4, in turn 2 px below and 6 px above the rim height. Two
    // curves then lead from the right end down to the bottom middle and back up to the left.
    for (int i = 0; i <= 8; ++i) cairo_line_to(cr, 4 + i * (w - 8) / 8.0, h * 0.6 + ((i % 2) ? -6 : 2));
    cairo_curve_to(cr, w - 2, h * 0.9, w * 0.7, h - 2, cx, h - 2);
    cairo_curve_to(cr, w * 0.3, h - 2, 2, h * 0.9, 4, h * 0.6);
    cairo_close_path(cr);
    // The shell is painted after the body and hides its lower part, which makes the hatchling seem
    // to sit inside.
    fillOutlined(cr, hex(0xfff6dc), 0, h * 0.5, w, h, 2.5);
    gloss(cr, w * 0.3, h * 0.72, 5, 3, 0.8);
}

void paintCrackStar(cairo_t* cr, int w, int h, Rgb c, int points) {
    starPath(cr, w / 2.0, h / 2.0, w * 0.46, w * 0.2, points);
    setColour(cr, c);
    cairo_fill_preserve(cr);
    stroke(cr, {1, 1, 1}, 1.2, 0.9);
}

}  // namespace

// Only collects entries; the drawing happens when a stored painter is run. Names, skins and
// colours are captured by copy because the locals here are gone by then.
void addEggFrames(FrameList& out) {
    for (const auto& name : ballNamesInKindOrder()) eggFrame(out, name, name);
    // The same drawing as the red egg under a second file name, so a change to the red egg shows
    // up in both.
    eggFrame(out, "egg_1.png", "ball_red.png");
    out.push_back({"egg_break_1.png", "main_game", kEggW, kEggH, paintBrokenEgg});
    crackFrames(out);
    const std::uint32_t skins[3] = {0x7ad35a, 0xffa64a, 0x6ab8ff};
    for (int i = 0; i < 3; ++i) {
        const Rgb skin = hex(skins[i]);
        // The file number is one more than the variant, so child_dinosar_2.png has the horn and
        // child_dinosar_3.png the spikes.
        out.push_back({"child_dinosar_" + std::to_string(i + 1) + ".png", "main_game", kEggW, kEggH,
                       [skin, i](cairo_t* cr, int w, int h) { paintHatchling(cr, w, h, skin, i); }});
    }
    const std::uint32_t starColours[5] = {0xffe23a, 0xff8a2a, 0x6ae0ff, 0xff6ad0, 0xffffff};
    for (int i = 0; i < 5; ++i) {
        const Rgb c = hex(starColours[i]);
        // Stars alternate between four and five points: 4, 5, 4, 5, 4.
        const int points = 4 + (i % 2);
        out.push_back({"crack_star_0" + std::to_string(i + 1) + ".png", "main_game", 16, 16,
                       [c, points](cairo_t* cr, int w, int h) { paintCrackStar(cr, w, h, c, points); }});
    }
}

}  // namespace art
