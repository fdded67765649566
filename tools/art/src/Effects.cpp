// Effects on and around eggs: bonus markings, dynamite and sparks, the explosion, the bolt and the multiplier badges.
#include "Canvas.h"
#include "Frames.h"

#include <cmath>

namespace art {
namespace {

// The outline has no path of its own, so fillLitRadial has to leave the disc path current for it.
// Callers pass half the width minus 2: on a 40 px picture r is 18 and half the 2.5 px line reaches
// 19.25, still inside the edge at 20.
void coin(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    ellipsePath(cr, cx, cy, r, r);
    fillLitRadial(cr, c, cx, cy, r);
    stroke(cr, darker(c, 0.6), 2.5);
    ellipsePath(cr, cx, cy, r * 0.8, r * 0.8);
    stroke(cr, lighter(c, 0.5), 1.5, 0.8);
}

void paintUpArrow(cairo_t* cr, int w, int h) {
    coin(cr, w / 2.0, h / 2.0, w / 2.0 - 2, hex(0x3ac05a));
    cairo_move_to(cr, w * 0.5, h * 0.16);
    cairo_line_to(cr, w * 0.8, h * 0.5);
    cairo_line_to(cr, w * 0.62, h * 0.5);
    cairo_line_to(cr, w * 0.62, h * 0.8);
    cairo_line_to(cr, w * 0.38, h * 0.8);
    cairo_line_to(cr, w * 0.38, h * 0.5);
    cairo_line_to(cr, w * 0.2, h * 0.5);
    cairo_close_path(cr);
    setColour(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    stroke(cr, hex(0x1a5a2a), 2);
}

// The outline scales with the text, so size 20 gets a 3.2 px outline and size 30 gets 4.8 px.
void multiplierText(cairo_t* cr, double cx, double cy, double width, int factor, double textSize, Rgb ink) {
    TextStyle s;
    s.size = textSize;
    s.fill = {1, 1, 1};
    s.fillBottom = hex(0xfff0b0);
    s.outline = ink;
    s.outlineWidth = textSize * 0.16;
    s.shadow = 0;
    drawText(cr, "x" + std::to_string(factor), s, cx, cy + 1, width);
}

// Shared by the coins and the badge centres so that a factor keeps one colour in both. Every value
// other than 2 or 3 takes the last colour; the frames below ask for 2 to 4.
Rgb multiplierColour(int factor) { return hex(factor == 2 ? 0xffc21e : factor == 3 ? 0xff8a1e : 0xff4a6a); }

void paintMultiplier(cairo_t* cr, int w, int h, int factor, double textSize) {
    const Rgb gold = multiplierColour(factor);
    coin(cr, w / 2.0, h / 2.0, w / 2.0 - 2, gold);
    multiplierText(cr, w / 2.0, h / 2.0, w * 0.8, factor, textSize, darker(gold, 0.7));
}

void stick(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, 3);
    fillOutlined(cr, hex(0xe8322a), x, y, x + w, y, 2.5);
    // The bands cross the full width at 18% and 82% of the height, each 4 px thick and centred on
    // its line.
    for (double k : {0.18, 0.82}) {
        cairo_rectangle(cr, x, y + h * k - 2, w, 4);
        setColour(cr, hex(0xffd04a));
        cairo_fill(cr);
    }
    gloss(cr, x + w * 0.3, y + h * 0.45, w * 0.12, h * 0.3, 0.5);
}

// Both Bezier control points are the same point, which bends the cord towards (cx, cy) without
// touching it. The curve is built twice because stroking uses up the path; the 1.2 px pass over
// the 3 px one leaves a dark edge of 0.9 px on each side.
void fuse(cairo_t* cr, double x0, double y0, double cx, double cy, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, cx, cy, cx, cy, x1, y1);
    stroke(cr, hex(0x3a2a1a), 3);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, cx, cy, cx, cy, x1, y1);
    stroke(cr, hex(0xc8a070), 1.2);
}

// Strapped across the egg; the fuse ends at the upper left where the spark sits.
void paintBoom(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    // The stick is drawn around a moved origin, so its numbers are pixels from its own middle. The
    // turn of -0.5 radians, about 29 degrees, lifts the right end because y points down.
    cairo_translate(cr, w * 0.55, h * 0.6);
    cairo_rotate(cr, -0.5);
    stick(cr, -24, -9, 48, 18);
    // The strap is 22 px tall against the stick's 18, so it stands out 2 px on both sides.
    cairo_rectangle(cr, -3, -11, 6, 22);
    setColour(cr, hex(0x5a3a1a));
    cairo_fill(cr);
    cairo_restore(cr);
    // Drawn after the restore because these points are fractions of the whole picture, not of the
    // tilted stick.
    fuse(cr, w * 0.36, h * 0.48, w * 0.2, h * 0.42, w * 0.12, h * 0.25);
}

void paintSpark(cairo_t* cr, int w, int h, int frame) {
    // Frame runs from 0 to 2. The outer star shrinks from 0.46 to 0.38 of the width while the
    // inner one grows from 0.30 to 0.36, so the inner star stays within the outer radius. They
    // turn in opposite directions, which makes the spark flicker.
    const double rot = frame * 0.5, cx = w / 2.0, cy = h / 2.0;
    starPath(cr, cx, cy, w * (0.46 - 0.04 * frame), w * 0.14, 8, rot);
    setColour(cr, hex(0xff8a1a));
    cairo_fill(cr);
    starPath(cr, cx, cy, w * (0.3 + 0.03 * frame), w * 0.1, 6, -rot);
    setColour(cr, hex(0xffe44a));
    cairo_fill(cr);
    ellipsePath(cr, cx, cy, w * 0.1, w * 0.1);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

// The board puts the spark at each stick's fuse tip: 01 upper left, 02 at 1.5 spark widths (36 px) along the top,
// 03 top centre. Stick 02 is wider so its tip stays inside the picture.
void paintDynamite(cairo_t* cr, int w, int h, int variant) {
    stick(cr, w / 2.0 - 9, h * 0.3, 18, h * 0.66);
    // The tip's x is in pixels here and for variant 2, so it does not move with the picture width;
    // variant 3 uses a fraction.
    if (variant == 1) fuse(cr, w * 0.5, h * 0.3, w * 0.45, h * 0.12, 7.2, h * 0.15);
    if (variant == 2) fuse(cr, w * 0.5, h * 0.3, w * 0.6, h * 0.1, 36, h * 0.02);
    if (variant == 3) fuse(cr, w * 0.5, h * 0.3, w * 0.62, h * 0.15, w * 0.55, h * 0.02);
}

// 15 frames: a flash, a growing fireball, then puffs of smoke that thin out.
void paintExplosion(cairo_t* cr, int w, int h, int frame) {
    // Time runs from 0 at frame 1 to 1 at frame 15; frame 8 is 0.5.
    const double t = (frame - 1) / 14.0, cx = w / 2.0, cy = h / 2.0, R = w / 2.0 - 2;
    // The fixed seed gives each puff the same angle and size jitter in every frame, so the cloud
    // grows instead of jumping about. An extra draw before or inside the loop would change all
    // later puffs.
    Random rnd(1234);
    // Growth is complete by frame 7, where t is about 0.43.
    const double grow = std::min(1.0, t * 2.4);
    // Opacity holds until t passes 0.45, then falls in a straight line to zero at the last frame;
    // frame 8 has about 0.91.
    const double fade = t < 0.45 ? 1.0 : std::max(0.0, 1.0 - (t - 0.45) / 0.55);
    // Smoke puffs; at their widest they still end inside the frame, so the cloud never shows a square edge.
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * M_PI / 9 + rnd.range(-0.2, 0.2), d = R * (0.28 + 0.3 * grow);
        // At full growth a puff lies 0.58 R out with a radius of at most 0.33 R * 1.2, so it
        // reaches about 0.98 R.
        const double r = R * (0.22 + 0.11 * grow) * (0.8 + 0.4 * rnd.next());
        ellipsePath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r, r);
    }
    // All nine puffs form one path and one fill, so overlaps do not build up into darker patches.
    setColour(cr, mix(hex(0x8a7a70), hex(0xd8d0c8), t), 0.85 * fade);
    cairo_fill(cr);
    // The fireball shows in frames 1 to 11 and fades linearly; at frame 11 heat is down to about
    // 0.05.
    if (t < 0.75) {
        const double heat = 1.0 - t / 0.75;
        starPath(cr, cx, cy, R * (0.45 + 0.5 * grow), R * (0.3 + 0.35 * grow), 10, t * 2);
        setColour(cr, hex(0xff5a1a), heat);
        cairo_fill(cr);
        starPath(cr, cx, cy, R * (0.35 + 0.35 * grow), R * (0.22 + 0.25 * grow), 8, -t * 2);
        setColour(cr, hex(0xffb21e), heat);
        cairo_fill(cr);
        // The added pixel keeps the radius above zero as heat runs out.
        ellipsePath(cr, cx, cy, R * (0.2 + 0.2 * grow) * heat + 1, R * (0.2 + 0.2 * grow) * heat + 1);
        setColour(cr, hex(0xfff6c0), heat);
        cairo_fill(cr);
    }
    // Flying bits.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + 0.3, d = R * (0.35 + 0.6 * t);
        ellipsePath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 3 * (1 - t) + 0.5, 3 * (1 - t) + 0.5);
    }
    setColour(cr, hex(0xffd24a), fade);
    cairo_fill(cr);
}

void paintBolt(cairo_t* cr, int w, int h) {
    const double p[][2] = {{0.62, 0.02}, {0.22, 0.5}, {0.48, 0.5}, {0.3, 0.98}, {0.82, 0.4}, {0.55, 0.4}, {0.82, 0.02}};
    cairo_move_to(cr, p[0][0] * w, p[0][1] * h);
    // The first pass repeats the starting point, which adds no visible edge.
    for (auto& q : p) cairo_line_to(cr, q[0] * w, q[1] * h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.8, 0.1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    stroke(cr, hex(0xa05a00), 3.5);
}

void paintBadge(cairo_t* cr, int w, int h, int factor) {
    // Round so it reads at any rotation: a scalloped rosette with the factor.
    const double cx = w / 2.0, cy = h / 2.0;
    starPath(cr, cx, cy, w / 2.0 - 2, w / 2.0 - 7, 16);
    const Rgb c = hex(factor == 2 ? 0x3aa0ff : factor == 3 ? 0xa05aff : 0xff3a6a);
    fillLitRadial(cr, c, cx, cy, w / 2.0);
    stroke(cr, darker(c, 0.6), 2.5);
    coin(cr, cx, cy, w / 2.0 - 11, multiplierColour(factor));
    multiplierText(cr, cx, cy, w * 0.62, factor, 30, darker(c, 0.7));
}

}  // namespace

// Each entry pairs a file name and a size with a painter that is stored for later, so the lambdas
// capture their loop values by copy. Several painters use fixed pixel offsets, so changing a size
// here means checking the painter too.
void addEffectFrames(FrameList& out) {
    out.push_back({"bonus_05.png", "main_game", 40, 40, paintUpArrow});
    for (int f = 2; f <= 4; ++f)
        out.push_back({"bonus_0" + std::to_string(f) + ".png", "main_game", 40, 40,
                       [f](cairo_t* cr, int w, int h) { paintMultiplier(cr, w, h, f, 20); }});
    out.push_back({"boom.png", "main_game", 60, 60, paintBoom});
    // File numbers start at 1 but paintSpark counts from 0, hence i - 1. Dynamite and explosion
    // painters take the file number itself.
    for (int i = 1; i <= 3; ++i)
        out.push_back({"spark_0" + std::to_string(i) + ".png", "main_game", 24, 24,
                       [i](cairo_t* cr, int w, int h) { paintSpark(cr, w, h, i - 1); }});
    for (int i = 1; i <= 3; ++i)
        out.push_back({"dynamite_0" + std::to_string(i) + ".png", "main_game", i == 2 ? 40 : 30, 60,
                       [i](cairo_t* cr, int w, int h) { paintDynamite(cr, w, h, i); }});
    for (int i = 1; i <= 15; ++i)
        out.push_back({"Explosion_" + std::to_string(i) + ".png", "main_game", 96, 96,
                       [i](cairo_t* cr, int w, int h) { paintExplosion(cr, w, h, i); }});
    out.push_back({"bolt.png", "main_game", 80, 160, paintBolt});
    for (int f = 2; f <= 4; ++f)
        out.push_back({"bonus_view_0" + std::to_string(f) + ".png", "main_game", 80, 80,
                       [f](cairo_t* cr, int w, int h) { paintBadge(cr, w, h, f); }});
}

}  // namespace art
