// Board furniture: background, walls, ground, rope, egg piles, the giant foot, HUD plate, top frame and meters.
#include "Canvas.h"
#include "Frames.h"

#include <cmath>
#include <tuple>

namespace art {

namespace {

// Paints the board's scenery and furniture with cairo, one function per picture. A painter
// receives the context and the picture's size in pixels and works from back to front, so later
// shapes cover earlier ones. addBoardFrames() lists a frame's name, sheet, size and painter
// together, and several painters rely on the sizes given there. Helpers such as
// verticalGradient(), hills() and bamboo() carry the shapes and shading that recur. y grows
// downwards throughout.
const Rgb kInk = hex(0x2a1a0e);
const Rgb kGrass = hex(0x5ccc3a);
const Rgb kEarth = hex(0xa8683a);
const Rgb kBamboo = hex(0x8ed04a);

// Sets the gradient as the source and fills nothing, so the caller does the filling, with a path
// added before or after. Stops are fractions of the way from y0 to y1, each with a colour.
void verticalGradient(cairo_t* cr, double y0, double y1, std::initializer_list<std::pair<double, std::uint32_t>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    for (auto& s : stops) {
        const Rgb c = hex(s.second);
        cairo_pattern_add_color_stop_rgb(p, s.first, c.r, c.g, c.b);
    }
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so it stays usable as the source after
    // this.
    cairo_pattern_destroy(p);
}

}  // namespace

void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
    for (auto& b : {std::tuple{0.0, 0.0, 1.0}, {0.9, -0.35, 0.8}, {1.7, 0.05, 0.75}, {-0.8, 0.15, 0.6}}) {
        ellipsePath(cr, x + std::get<0>(b) * s, y + std::get<1>(b) * s, std::get<2>(b) * s, std::get<2>(b) * s * 0.8);
    }
    setColour(cr, {1, 1, 1}, alpha);
    cairo_fill(cr);
}

namespace {

// Fills everything below a sine crest that moves between baseY − amp and baseY. waves is the
// number of full periods across the width, and phase shifts them so that neighbouring ranges do
// not line up.
void hills(cairo_t* cr, int w, double baseY, double amp, double waves, double phase, Rgb c) {
    cairo_move_to(cr, 0, baseY);
    for (int x = 0; x <= w; x += 10)
        cairo_line_to(cr, x, baseY - amp * (0.5 + 0.5 * std::sin(x / double(w) * waves * 2 * M_PI + phase)));
    // Far below the tallest picture listed here, 1700, so the lower edge falls outside and is
    // clipped.
    cairo_line_to(cr, w, 4000);
    cairo_line_to(cr, 0, 4000);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill(cr);
}

void fern(cairo_t* cr, double x, double y, double s, double lean, Rgb c) {
    for (int i = 0; i < 7; ++i) {
        // −π/2 points up. The seven leaves are 0.32 radians apart, so they fan out 0.96 to either
        // side of the middle one, and lean turns the whole fan.
        const double a = -M_PI / 2 + lean + (i - 3) * 0.32;
        const double tx = x + std::cos(a) * s, ty = y + std::sin(a) * s;
        cairo_move_to(cr, x, y);
        // The second control point coincides with the tip, which keeps the leaf pointed. The first
        // bows the outline 8 pixels to the left, and the curve back bows it 8 to the right.
        cairo_curve_to(cr, x + std::cos(a) * s * 0.5 - 8, y + std::sin(a) * s * 0.5, tx, ty, tx, ty);
        cairo_curve_to(cr, tx, ty, x + std::cos(a) * s * 0.5 + 8, y + std::sin(a) * s * 0.5, x, y);
    }
    setColour(cr, c);
    cairo_fill(cr);
}

// The body is w wide at its base and 0.2 w at the flat top, lit from the left.
void volcano(cairo_t* cr, double cx, double baseY, double w, double h, Rgb c) {
    cairo_move_to(cr, cx - w / 2, baseY);
    cairo_line_to(cr, cx - w * 0.1, baseY - h);
    cairo_line_to(cr, cx + w * 0.1, baseY - h);
    cairo_line_to(cr, cx + w / 2, baseY);
    cairo_close_path(cr);
    cairo_pattern_t* side = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
    const Rgb lit = lighter(c, 0.2), shade = darker(c, 0.12);
    cairo_pattern_add_color_stop_rgb(side, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(side, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(side, 1, shade.r, shade.g, shade.b);
    cairo_set_source(cr, side);
    cairo_fill(cr);
    cairo_pattern_destroy(side);
    // A soft glow of lava at the crater and a trickle down the side.
    ellipsePath(cr, cx, baseY - h + 4, w * 0.1, 8);
    setColour(cr, hex(0xffa86a), 0.8);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 10, baseY - h + 6);
    cairo_curve_to(cr, cx - 30, baseY - h * 0.7, cx - 10, baseY - h * 0.5, cx - 36, baseY - h * 0.35);
    stroke(cr, hex(0xffa86a), 7, 0.6);
    // Smoke puffs as sideways offset, height above the crater and radius, growing as they rise.
    // They share one fill, so the overlaps stay even.
    for (auto& p : {std::tuple{0.0, 40.0, 26.0}, {-20.0, 80.0, 34.0}, {14.0, 125.0, 40.0}}) {
        ellipsePath(cr, cx + std::get<0>(p), baseY - h - std::get<1>(p), std::get<2>(p), std::get<2>(p) * 0.8);
    }
    setColour(cr, {1, 1, 1}, 0.55);
    cairo_fill(cr);
}

// Play background: calm and light in the upper part where the eggs hang, scenery at the bottom.
}  // namespace

void paintPlayBackground(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, 0, h, {{0, 0x58b8f0}, {0.55, 0xaee2ff}, {0.8, 0xe6f7ff}, {1, 0xfff4d8}});
    cairo_fill(cr);
    // A wide translucent disc makes the glow, and the smaller opaque one after it covers its
    // middle.
    ellipsePath(cr, w * 0.8, h * 0.12, 70, 70);
    setColour(cr, hex(0xfff6b0), 0.8);
    cairo_fill(cr);
    ellipsePath(cr, w * 0.8, h * 0.12, 54, 54);
    setColour(cr, hex(0xffe86a));
    cairo_fill(cr);
    // The clouds sit at fixed pixel positions, which suit the 750 × 1700 size given in
    // addBoardFrames(). They do not follow a change of size as the sun and the hills do.
    cloud(cr, 120, 260, 50, 0.7);
    cloud(cr, 560, 520, 60, 0.6);
    cloud(cr, 200, 820, 44, 0.55);
    cloud(cr, 600, 1020, 38, 0.5);
    // Drawn before the hills, which fill everything below h − 380 and so hide the volcano's base
    // at h − 330.
    volcano(cr, 540, h - 330.0, 520, 350, hex(0xb8a8d8));
    hills(cr, w, h - 380.0, 120, 1.5, 0.5, hex(0x9ad8b0));
    hills(cr, w, h - 260.0, 90, 2.2, 2.0, hex(0x7cc88a));
    // Six ferns 135 apart, from x 40 to 715, leaning left and right by turns. The last range of
    // hills follows them and covers the roots where its crest is high.
    for (int i = 0; i < 6; ++i) fern(cr, 40 + i * 135.0, h - 150.0, 110, (i % 2 ? 0.2 : -0.2), hex(0x4aa860));
    hills(cr, w, h - 120.0, 40, 3.0, 1.0, hex(0x58b85a));
}

namespace {

void paintFoot(cairo_t* cr, int w, int h) {
    const Rgb skin = hex(0x5cc85a);
    // Measured from the bottom, so a taller picture lengthens the leg and leaves the foot's size
    // alone.
    const double ankle = h - 250.0;
    // The leg comes down from above the screen, shaded as a round column; the sole is the picture's bottom edge.
    cairo_move_to(cr, w * 0.24, 0);
    cairo_line_to(cr, w * 0.76, 0);
    cairo_curve_to(cr, w * 0.78, h * 0.4, w * 0.84, ankle - 120, w * 0.86, ankle + 140);
    cairo_line_to(cr, w * 0.14, ankle + 140);
    cairo_curve_to(cr, w * 0.16, ankle - 120, w * 0.22, h * 0.4, w * 0.24, 0);
    cairo_close_path(cr);
    // Runs across the leg's widest part, dark at both edges and brightest left of the middle,
    // which makes the flat shape look round.
    cairo_pattern_t* round = cairo_pattern_create_linear(w * 0.14, 0, w * 0.86, 0);
    const Rgb hi = lighter(skin, 0.3), lo = darker(skin, 0.3);
    cairo_pattern_add_color_stop_rgb(round, 0, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(round, 0.35, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(round, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, round);
    // Keeps the path so that the stroke below can outline the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(round);
    stroke(cr, darker(skin, 0.65), 5);
    // Scales in staggered rows, and a few darker spots.
    for (int y = 40, row = 0; y < ankle; y += 44, ++row)
        for (int k = 0; k < 4; ++k) {
            // Odd rows move by 0.07 w, half the 0.14 w spacing, so their scales sit between those
            // of the row above.
            const double x = w * (0.3 + 0.14 * k) + (row % 2 ? w * 0.07 : 0);
            // With y pointing down, these angles trace the lower part of the circle, so each scale
            // is a U.
            cairo_arc(cr, x, y, 14, 0.15 * M_PI, 0.85 * M_PI);
            stroke(cr, darker(skin, 0.3), 3);
        }
    for (auto& spot : {std::pair{0.38, 0.2}, {0.6, 0.34}, {0.44, 0.52}, {0.62, 0.66}}) {
        ellipsePath(cr, w * spot.first, h * spot.second, 18, 12);
        setColour(cr, darker(skin, 0.18));
        cairo_fill(cr);
    }
    // The foot: a wide pad with three fat toes and cream claws.
    cairo_move_to(cr, w * 0.04, h - 40.0);
    // The curve peaks at h − 250, which is the ankle: a quarter of h − 40 plus three quarters of h
    // − 320. The pad covers the straight lower edge of the leg, so it has to come after it.
    cairo_curve_to(cr, w * 0.0, ankle - 70, w * 1.0, ankle - 70, w * 0.96, h - 40.0);
    cairo_close_path(cr);
    fillOutlined(cr, skin, 0, ankle, 0, h, 5);
    for (int t = 0; t < 3; ++t) {
        // Centres at 0.18, 0.5 and 0.82 of the width, the middle toe being larger. At 300 pixels
        // they span 6 to 102, 96 to 204 and 198 to 294, so neighbours overlap by 6 and leave no
        // gap.
        const double x = w * (0.18 + 0.32 * t), r = t == 1 ? 54 : 48;
        ellipsePath(cr, x, h - 62.0, r, 56);
        fillOutlined(cr, skin, x - r, h - 118.0, x + r, h - 6.0, 5);
        ellipsePath(cr, x - r * 0.3, h - 86.0, r * 0.35, 12);
        setColour(cr, lighter(skin, 0.35), 0.7);
        cairo_fill(cr);
        cairo_move_to(cr, x - 22, h - 26.0);
        // Two curves between the same end points, the lower one bulging further, give a crescent
        // for the claw.
        cairo_curve_to(cr, x - 18, h - 2.0, x + 18, h - 2.0, x + 22, h - 26.0);
        cairo_curve_to(cr, x + 8, h - 16.0, x - 8, h - 16.0, x - 22, h - 26.0);
        cairo_close_path(cr);
        fillOutlined(cr, hex(0xfff4dc), x - 22, h - 26.0, x + 22, h - 2.0, 3);
    }
    cairo_rectangle(cr, w * 0.05, h - 4.0, w * 0.9, 4);
    setColour(cr, darker(skin, 0.6));
    cairo_fill(cr);
}

// Drawn squeezed to 2/3 of its width: the board always stretches it by 1.5 horizontally.
void paintBottomWall(cairo_t* cr, int w, int h) {
    cairo_save(cr);
    cairo_scale(cr, 2.0 / 3.0, 1.0);
    // Under the 2/3 scale, 1.5 w drawing units fill the picture's width: 750 for 500 pixels.
    // Shapes below are laid out in these units and regain their proportions when the board
    // stretches the picture.
    const double W = w * 1.5;
    cairo_rectangle(cr, 0, 24, W, h);
    verticalGradient(cr, 24, h, {{0, 0xb8743e}, {1, 0x7a4422}});
    cairo_fill(cr);
    Random rnd(5);
    for (int i = 0; i < 26; ++i) {
        // The three values are drawn from the seeded generator in this order, so one more or one
        // fewer draw moves the stones that follow. At y 60 the tallest stone, 14 high above its
        // centre, reaches up to 46, where the grass ends.
        const double x = rnd.range(0, W), y = rnd.range(60, h - 10.0), r = rnd.range(8, 20);
        ellipsePath(cr, x, y, r, r * 0.7);
        fillOutlined(cr, hex(i % 3 ? 0x9a8a7a : 0xc8b090), x - r, y - r, x + r, y + r, 2.5);
    }
    // Grass on top: the top edge of the picture is the line everything stands on.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, W, 0);
    cairo_line_to(cr, W, 34);
    // Each step of 18 lowers int(x / 18) by one, so the lower edge alternates between 34 and 46
    // and forms blades.
    for (double x = W; x >= 0; x -= 18) cairo_line_to(cr, x, 34 + ((int(x / 18) % 2) ? 12 : 0));
    cairo_close_path(cr);
    fillOutlined(cr, kGrass, 0, 0, 0, 40, 3);
    cairo_move_to(cr, 0, 6);
    cairo_line_to(cr, W, 6);
    stroke(cr, lighter(kGrass, 0.4), 4, 0.8);
    // Takes the squeeze off again for whatever is drawn next on this context.
    cairo_restore(cr);
}

void paintEggPile(cairo_t* cr, int w, int h) {
    const auto& balls = ballNamesInKindOrder();
    // Two rows of small eggs on a grassy mound.
    cairo_move_to(cr, 0, h);
    cairo_curve_to(cr, w * 0.1, h * 0.5, w * 0.9, h * 0.5, w, h);
    cairo_close_path(cr);
    fillOutlined(cr, kGrass, 0, h * 0.5, 0, h, 3);
    // Indices go 0, 4, 8, 3, 7, 2, 6, 1, 5, 0. Steps of 4 through 9 kinds show each kind before
    // one repeats, and the name list needs at least 9 entries.
    for (int i = 0; i < 10; ++i)
        paintEgg(cr, balls[(i * 4) % 9], 16 + i * 30.0, h - 18.0, 26, 30);
    // Drawn second, so the upper eggs overlap the lower row. Steps of 5 from 2 give eight
    // different kinds.
    for (int i = 0; i < 8; ++i)
        paintEgg(cr, balls[(i * 5 + 2) % 9], 46 + i * 30.0, h - 40.0, 26, 30);
}

void paintRope(cairo_t* cr, int w, int h) {
    roundedRect(cr, 0, 3, w, h - 6.0, (h - 6) / 2.0);
    fillOutlined(cr, hex(0xd8a060), 0, 3, 0, h - 3.0, 2.5);
    // Strands start left of the picture and run past its right side, so the twist reaches both
    // ends.
    for (double x = -10; x < w + 10; x += 14) {
        cairo_move_to(cr, x, h - 4.0);
        cairo_line_to(cr, x + 10, 4);
        stroke(cr, hex(0x8a5a2a), 2.5);
    }
    // 84 is six strand steps of 14, so each red mark falls on the same part of the twist.
    for (double x = 0; x < w; x += 84) {
        cairo_move_to(cr, x + 42, h / 2.0 - 3);
        cairo_line_to(cr, x + 50, h / 2.0 - 3);
        stroke(cr, hex(0xff4a3a), 3);
    }
}

// Bamboo poles; segments of 110 px tile seamlessly in the four stacked copies.
void bamboo(cairo_t* cr, double x, double w, int h, Rgb c) {
    cairo_rectangle(cr, x, 0, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    const Rgb hi = lighter(c, 0.35), lo = darker(c, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(p, 0.3, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // At height 440 there is a joint at y 0 and another at 440. Each is half clipped, and stacked
    // copies put the halves together into one full joint, so the height has to stay a multiple of
    // 110.
    for (double y = 0; y <= h; y += 110) {
        cairo_rectangle(cr, x, y - 3, w, 6);
        setColour(cr, darker(c, 0.45));
        cairo_fill(cr);
        cairo_rectangle(cr, x, y + 3, w, 2);
        setColour(cr, lighter(c, 0.5));
        cairo_fill(cr);
    }
    // Set in by 1, so the 2 pixel lines stay within the pole's width.
    for (double edge : {x + 1, x + w - 1}) {
        cairo_move_to(cr, edge, 0);
        cairo_line_to(cr, edge, h);
        stroke(cr, darker(c, 0.6), 2);
    }
}

void paintLeftWall(cairo_t* cr, int w, int h) { bamboo(cr, 0, w, h, kBamboo); }

void paintRightWall(cairo_t* cr, int w, int h) {
    // The darker pole on the right reads as standing behind the front one. In the 50 pixel picture
    // it gets the 26 left over by the front pole's 24.
    bamboo(cr, 24, w - 24.0, h, darker(kBamboo, 0.2));
    bamboo(cr, 0, 24, h, kBamboo);
}

void paintHudPlate(cairo_t* cr, int w, int h) {
    roundedRect(cr, 3, 3, w - 6.0, h - 6.0, 22);
    fillOutlined(cr, hex(0xffb84a), 0, 0, 0, h, 4);
    // The dark field runs from 14 to 0.7 w, which leaves the rest of the plate to the pause
    // button.
    roundedRect(cr, 14, 14, w * 0.7 - 14, h - 28.0, 14);
    setColour(cr, hex(0x7a3a12), 0.85);
    cairo_fill(cr);
    // Pause symbol in the right third.
    const double px = w * 0.85, py = h / 2.0;
    ellipsePath(cr, px, py, 26, 26);
    fillOutlined(cr, hex(0x4ab8ff), px - 26, py - 26, px + 26, py + 26, 3);
    // Bars 8 wide, centred 7 to either side, leave a gap of 6 between them.
    for (double dx : {-7.0, 7.0}) {
        roundedRect(cr, px + dx - 4, py - 12, 8, 24, 2.5);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    gloss(cr, w * 0.3, 12, w * 0.22, 5, 0.5);
}

void paintTopFrame(cairo_t* cr, int w, int h) {
    // A rock ledge with a grassy top and vines; the eggs hang under its bottom edge.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h - 26.0);
    // As with the grass of the bottom wall, the parity of the step makes the edge alternate, here
    // between h − 26 and h − 16.
    for (double x = w; x >= 0; x -= 30) cairo_line_to(cr, x, h - 26.0 + ((int(x / 30) % 2) ? 10 : 0));
    cairo_close_path(cr);
    verticalGradient(cr, 0, h, {{0, 0x9a8a7a}, {1, 0x6a5a4e}});
    cairo_fill_preserve(cr);
    stroke(cr, kInk, 3);
    Random rnd(3);
    for (int i = 0; i < 18; ++i) {
        const double x = rnd.range(10, w - 10.0), y = rnd.range(20, h - 40.0);
        ellipsePath(cr, x, y, rnd.range(10, 22), rnd.range(6, 10));
        setColour(cr, hex(0xb8a898), 0.7);
        cairo_fill(cr);
    }
    // Painted after the stones, some of which can reach up to y 10, so that the grass stays
    // unbroken.
    cairo_rectangle(cr, 0, 0, w, 14);
    setColour(cr, kGrass);
    cairo_fill(cr);
    for (double x = 30; x < w; x += 110) {
        cairo_move_to(cr, x, 10);
        // The vine ends at h − 4, below the ledge's lowest points at h − 16, so its tip hangs
        // free. It starts at y 10, inside the grass strip.
        cairo_curve_to(cr, x + 12, h * 0.5, x - 10, h * 0.7, x + 4, h - 4.0);
        stroke(cr, hex(0x3a9a3a), 5);
        ellipsePath(cr, x + 4, h - 8.0, 7, 4);
        setColour(cr, hex(0x5ccc3a));
        cairo_fill(cr);
    }
}

// Takes the word and its two colours on top of the usual arguments, so it cannot be listed as a
// painter directly. Callers wrap it, as the lambda in addBoardFrames() does.
void paintTitleWord(cairo_t* cr, int w, int h, const std::string& text, std::uint32_t top, std::uint32_t bottom) {
    TextStyle s;
    s.size = 76;
    s.fill = hex(top);
    s.fillBottom = hex(bottom);
    s.outline = kInk;
    s.outlineWidth = 9;
    s.shadow = 4;
    drawText(cr, text, s, w / 2.0, h / 2.0, w - 12.0);
}

void paintMeterHolder(cairo_t* cr, int w, int h) {
    roundedRect(cr, 2, 2, w - 4.0, h - 4.0, 16);
    fillOutlined(cr, hex(0xb8742e), 0, 0, w, 0, 3);
    // The trough is set in by 6 on each side. In a 40 × 220 holder that leaves 28 × 208, exactly
    // the size of progress_bar.png, so the two sizes have to change together.
    roundedRect(cr, 6, 6, w - 12.0, h - 12.0, 12);
    setColour(cr, hex(0x4a2a12));
    cairo_fill(cr);
    // At height 220 the marks fall at 40, 80, 120 and 160; the limit of h − 20 leaves out the one
    // at 200.
    for (double y = 40; y < h - 20; y += 40) {
        cairo_move_to(cr, 6, y);
        cairo_line_to(cr, 12, y);
        stroke(cr, hex(0xffe0a0), 2, 0.7);
    }
}

void paintMeterFill(cairo_t* cr, int w, int h) {
    roundedRect(cr, 1, 1, w - 2.0, h - 2.0, 10);
    // Red is at the top and green at the bottom, with yellow just above the middle.
    verticalGradient(cr, 0, h, {{0, 0xff4a3a}, {0.45, 0xffd21e}, {1, 0x4ad04a}});
    cairo_fill(cr);
    roundedRect(cr, 5, 6, 6, h - 12.0, 3);
    setColour(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
}

}  // namespace

// The size in an entry is what its painter is written for: 500 for the bottom wall is 2/3 of 750,
// and 440 for the side walls is four bamboo segments of 110.
void addBoardFrames(FrameList& out) {
    out.push_back({"bg.png", "main_game2", 750, 1700, paintPlayBackground});
    out.push_back({"foot.png", "main_game2", 300, 1200, paintFoot});
    out.push_back({"bottom_wall.png", "main_game", 500, 220, paintBottomWall});
    out.push_back({"eggpilesheet.png", "main_game", 300, 60, paintEggPile});
    out.push_back({"rope.png", "main_game", 750, 20, paintRope});
    out.push_back({"leftwall.png", "main_game", 24, 440, paintLeftWall});
    out.push_back({"rightwall.png", "main_game", 50, 440, paintRightWall});
    out.push_back({"TextHUD.png", "main_game", 260, 80, paintHudPlate});
    out.push_back({"topFrame.png", "main_game", 750, 100, paintTopFrame});
    out.push_back({"text_Cleared.png", "main_game", 400, 100, [](cairo_t* cr, int w, int h) {
                       paintTitleWord(cr, w, h, "CLEARED!", 0xfff06a, 0xff9a1e);
                   }});
    out.push_back({"progress_holder.png", "main_game", 40, 220, paintMeterHolder});
    out.push_back({"progress_bar.png", "main_game", 28, 208, paintMeterFill});
}

// The results put the mascot on the frame's top-left corner, over the left of this picture: the word keeps to the
// right 78 %.
void paintGameOverWord(cairo_t* cr, int w, int h) {
    // Rounded down to whole pixels: a picture 400 wide gives 88 and leaves 312 for the word.
    const int left = static_cast<int>(w * 0.22);
    cairo_save(cr);
    // Moves the origin past the mascot's part, so paintTitleWord() centres the word in the
    // remaining width without knowing about the shift.
    cairo_translate(cr, left, 0);
    paintTitleWord(cr, w - left, h, "GAME OVER", 0xff8a6a, 0xd8201a);
    cairo_restore(cr);
}

}  // namespace art
