// Fossil fragments: each of the 15 fossils is one stone slab broken into three pieces, every piece carrying its
// part of the skeleton, plus a soft glow picture per piece.
#include "Canvas.h"
#include "Frames.h"

#include <cmath>
#include <cstdio>

namespace art {
namespace {

// Draws fifteen fossils as three stone pieces each and registers a picture and a glow frame for
// every piece. The skeleton is drawn whole in a box three slabs wide; a piece shifts that box left
// by its own index and clips it to its outline, so the bones run on across the breaks. Outlines
// come from seeded random numbers instead of stored points, so the piece, its glow and the
// assembled slab agree on the shape without shared state. Fossils are numbered from 1, while the
// painters count pieces from 0.
constexpr int kPiece = 64;   // fragment canvas; drawn at 2x on screen
constexpr int kMargin = 8;   // room for the glow around the slab: nothing of either picture reaches the edge
// With these sizes a slab piece is 48 x 48, so the assembled slab that creature fills is 144 x 48.
constexpr int kSlabW = kPiece - 2 * kMargin, kSlabH = kPiece - 2 * kMargin;

const Rgb kBone = hex(0xfff4dc);
const Rgb kBoneLine = hex(0x6a4a2a);

// Trilobite and Fish have their own drawing in creature; the other kinds share its default branch
// and differ there by flags and proportions, so a new kind gets the generic four-limbed skeleton
// until it is given a case.
enum class Body { Trilobite, Fish, SailBack, LongNeck, Plated, Horned, Raptor, Winged, Rex };

struct Fossil {
    Body body;
    // Packed as 0xRRGGBB; hex turns it into a colour at paint time, and the grain and outline are
    // darker shades of it.
    std::uint32_t slab;
};

// In caption order: Cambrian, Permian, Cambrian, Permian, Devonian, Permian, Triassic, Jurassic, Cretaceous,
// Jurassic, Cretaceous, Cretaceous, Jurassic, Cretaceous, and the final one.
const Fossil kFossils[15] = {
    {Body::Trilobite, 0xc8a878}, {Body::SailBack, 0xd0966a}, {Body::Trilobite, 0xb8b0a0}, {Body::Fish, 0xc89a7a},
    {Body::Fish, 0xa8b8b8},      {Body::SailBack, 0xc8a080}, {Body::LongNeck, 0xb8a890}, {Body::Plated, 0xc0b080},
    {Body::Horned, 0xd0a878},    {Body::LongNeck, 0xa8a898}, {Body::Raptor, 0xc89878}, {Body::Horned, 0xb8a070},
    {Body::Winged, 0xb0a8a0},    {Body::Raptor, 0xd0b088},   {Body::Rex, 0xc09060},
};

void bone(cairo_t* cr, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // cairo_stroke clears the path, so a copy is kept for the second pass; the copy belongs to
    // this function and must be destroyed.
    cairo_path_t* path = cairo_copy_path(cr);
    setColour(cr, kBoneLine);
    cairo_set_line_width(cr, width + 3);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    setColour(cr, kBone);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_path_destroy(path);
}

void blob(cairo_t* cr) {
    setColour(cr, kBone);
    cairo_fill_preserve(cr);
    stroke(cr, kBoneLine, 2);
}

// Height of the spine at x: half a sine wave that is level with the middle at both ends and lowest
// halfway. With W 144, H 48 and sag 4.8 it gives 24 at the ends and 28.8 at x = 72. Ribs, limbs,
// plates and tail bones use it too, so they stay attached if the curve changes.
double spineY(double x, double W, double H, double sag) { return H * 0.5 + sag * std::sin(x / W * M_PI); }

// The step of 1.6 sizes is less than a vertebra's width of 2 sizes, so neighbours overlap and the
// spine has no gaps.
void spine(cairo_t* cr, double x0, double x1, double W, double H, double sag, double size) {
    for (double x = x0; x <= x1; x += size * 1.6) {
        ellipsePath(cr, x, spineY(x, W, H, sag), size, size * 0.8);
        blob(cr);
    }
}

void ribs(cairo_t* cr, double x0, double x1, double W, double H, double sag, double len) {
    for (double x = x0; x <= x1; x += 10) {
        const double y = spineY(x, W, H, sag);
        cairo_move_to(cr, x, y);
        // The rib first bows towards the tail, then ends 7 units on the head side of where it left
        // the spine.
        cairo_curve_to(cr, x + 5, y + len * 0.5, x - 2, y + len * 0.9, x - 7, y + len);
        bone(cr, 3.4);
    }
}

// x is the tip of the snout and x + len the back of the head; y is the middle line that height is
// measured around.
void skull(cairo_t* cr, double x, double y, double len, double height, bool horns, bool teeth) {
    cairo_move_to(cr, x + len, y - height * 0.5);
    cairo_curve_to(cr, x + len * 0.3, y - height * 0.8, x - len * 0.1, y - height * 0.2, x, y + height * 0.1);
    cairo_line_to(cr, x + len * 0.9, y + height * 0.5);
    cairo_close_path(cr);
    blob(cr);
    ellipsePath(cr, x + len * 0.62, y - height * 0.18, height * 0.16, height * 0.16);
    setColour(cr, kBoneLine);
    cairo_fill(cr);
    if (teeth)
        for (double t = 0.2; t < 0.85; t += 0.16) {
            cairo_move_to(cr, x + len * t, y + height * 0.1 + len * t * 0.45);
            cairo_line_to(cr, x + len * (t + 0.04), y + height * 0.28 + len * t * 0.45);
            stroke(cr, kBoneLine, 1.5);
        }
    if (horns) {
        for (double k : {0.45, 0.75}) {
            cairo_move_to(cr, x + len * k, y - height * 0.5);
            cairo_line_to(cr, x + len * k - 8, y - height * 1.1);
            bone(cr, 3);
        }
        // The neck frill. It relies on bone having emptied the path, because cairo_arc would
        // otherwise draw a line from the last horn to the start of the arc.
        cairo_arc(cr, x + len * 1.05, y - height * 0.2, height * 0.55, -M_PI * 0.6, M_PI * 0.3);
        bone(cr, 4);
    }
}

void legs(cairo_t* cr, double x, double y, double len) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - 4, y + len * 0.55);
    cairo_line_to(cr, x + 2, y + len);
    cairo_line_to(cr, x + 9, y + len);
    bone(cr, 4.5);
}

// The whole fossil, head on the left, in a box of W x H (three slab pieces wide).
void creature(cairo_t* cr, Body body, double W, double H) {
    const double sag = H * 0.1;
    switch (body) {
        case Body::Trilobite: {
            ellipsePath(cr, W * 0.2, H * 0.5, W * 0.17, H * 0.36);
            blob(cr);
            for (int i = 0; i < 9; ++i) {
                const double x = W * 0.36 + i * W * 0.055;
                // The top moves down by 0.012 H per segment while the height shrinks by twice
                // that, so the segments taper but stay centred on H * 0.5. The ninth is 0.448 H
                // tall and slightly overlaps the tail shield.
                roundedRect(cr, x, H * (0.18 + i * 0.012), W * 0.045, H * (0.64 - i * 0.024), 3);
                blob(cr);
            }
            ellipsePath(cr, W * 0.9, H * 0.5, W * 0.07, H * 0.2);
            blob(cr);
            for (double dy : {-0.12, 0.12}) {
                ellipsePath(cr, W * 0.16, H * (0.5 + dy), 3, 3);
                setColour(cr, kBoneLine);
                cairo_fill(cr);
            }
            break;
        }
        case Body::Fish: {
            spine(cr, W * 0.3, W * 0.82, W, H, 0, 2.6);
            for (double x = W * 0.34; x < W * 0.8; x += 8) {
                // The sine is zero at 0.25 W and 0.85 W and peaks at 0.55 W; the loop stays
                // between those zeros, so the length never turns negative.
                const double y = H * 0.5, len = H * 0.32 * std::sin((x - W * 0.25) / (W * 0.6) * M_PI);
                cairo_move_to(cr, x - 4, y - len);
                cairo_curve_to(cr, x + 2, y - len * 0.5, x + 2, y + len * 0.5, x - 4, y + len);
                bone(cr, 2.2);
            }
            skull(cr, W * 0.06, H * 0.5, W * 0.24, H * 0.5, false, true);
            cairo_move_to(cr, W * 0.84, H * 0.5);
            cairo_line_to(cr, W * 0.96, H * 0.22);
            cairo_line_to(cr, W * 0.93, H * 0.5);
            cairo_line_to(cr, W * 0.96, H * 0.78);
            cairo_close_path(cr);
            blob(cr);
            break;
        }
        default: {
            const bool longNeck = body == Body::LongNeck, winged = body == Body::Winged;
            const double headX = longNeck ? W * 0.02 : W * 0.04, bodyX0 = longNeck ? W * 0.36 : W * 0.3;
            // Neck to the head, spine, tail.
            spine(cr, W * (longNeck ? 0.14 : 0.24), W * 0.94, W, H, sag, 3.3);
            // Tail bones hang under the spine so the tail piece reads as bone too.
            for (double x = W * 0.7; x < W * 0.93; x += 7) {
                // The length falls from 0.2 H at 0.7 W towards zero at 0.96 W. The loop stops at
                // 0.93 W, before it could reach zero and flip the bones upwards.
                const double y = spineY(x, W, H, sag) + 3, len = H * 0.2 * (W * 0.96 - x) / (W * 0.26);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x - 3, y + len);
                bone(cr, 2.6);
            }
            if (body == Body::Plated)
                for (int k = 0; k < 2; ++k) {
                    const double x = W * (0.86 + 0.05 * k), y = spineY(x, W, H, sag);
                    cairo_move_to(cr, x, y - 2);
                    cairo_line_to(cr, x + 6, y - H * 0.28);
                    bone(cr, 3);
                }
            ribs(cr, bodyX0, W * 0.64, W, H, sag, H * 0.32);
            if (body == Body::SailBack)
                for (double x = W * 0.32; x < W * 0.66; x += 7) {
                    // The sail is highest at 0.49 W, with 0.4 H or 19.2 units on a 48 unit slab,
                    // and would reach zero at 0.3 W and 0.68 W, just outside the loop.
                    const double y = spineY(x, W, H, sag), len = H * 0.4 * std::sin((x - W * 0.3) / (W * 0.38) * M_PI);
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x + 1, y - len);
                    bone(cr, 2.6);
                }
            if (body == Body::Plated)
                for (double x = W * 0.34; x < W * 0.76; x += 14) {
                    const double y = spineY(x, W, H, sag) - 2;
                    cairo_move_to(cr, x - 6, y);
                    cairo_line_to(cr, x, y - H * 0.3);
                    cairo_line_to(cr, x + 6, y);
                    cairo_close_path(cr);
                    blob(cr);
                }
            if (winged) {
                for (int side : {-1, 1}) {
                    cairo_move_to(cr, W * 0.46, H * 0.5);
                    cairo_line_to(cr, W * (0.46 + side * 0.22), H * 0.12);
                    cairo_line_to(cr, W * (0.46 + side * 0.4), H * 0.3);
                    bone(cr, 2.5);
                }
            } else {
                legs(cr, W * 0.4, spineY(W * 0.4, W, H, sag) + 2, H * 0.42 + (body == Body::Rex ? 0 : -4));
                legs(cr, W * 0.62, spineY(W * 0.62, W, H, sag) + 2, H * 0.42);
            }
            const bool horns = body == Body::Horned, teeth = body == Body::Rex || body == Body::Raptor;
            const double skullLen = W * (body == Body::Rex ? 0.2 : longNeck ? 0.1 : 0.16);
            skull(cr, headX, H * (longNeck ? 0.3 : 0.42), skullLen, H * (body == Body::Rex ? 0.46 : 0.34), horns, teeth);
            break;
        }
    }
}

// Outline of piece k (0..2) of the slab; the neighbouring edges share the same jagged line.
void slabPiecePath(cairo_t* cr, int fossil, int k) {
    // A new generator is seeded for every point, so the offset depends on fossil, seam and point
    // but not on which piece asks or in what order. As i stays below 7 and seam * 7 + i below 31,
    // no two points share a seed.
    auto edge = [fossil](int seam, int i) {  // x offset of seam point i (0..6)
        Random rnd(seedOf("seam") + fossil * 31 + seam * 7 + i);
        return rnd.range(-4, 4);
    };
    const double x0 = 0, x1 = kSlabW, y0 = 0, y1 = kSlabH;
    cairo_new_path(cr);
    // Piece k has seam k on its left and seam k + 1 on its right. Seam 1 is at 48 + offset in
    // piece 0 and at 0 + offset in piece 1, which is the same line once the pieces stand 48 apart.
    // The outer ends take no seam.
    cairo_move_to(cr, x0 + (k == 0 ? 6 : edge(k, 0)), y0 + (k == 0 ? 4 : 0));
    // Top edge.
    cairo_line_to(cr, x1 + (k == 2 ? -6 : edge(k + 1, 0)), y0 + (k == 2 ? 4 : 0));
    // Right edge: the seam with the next piece (or the rounded outer end).
    for (int i = 1; i <= 6; ++i) {
        const double y = y0 + (y1 - y0) * i / 6.0;
        if (k == 2)
            cairo_line_to(cr, x1 - 6 + 4 * std::sin(i / 6.0 * M_PI), y);
        else
            cairo_line_to(cr, x1 + edge(k + 1, i), y);
    }
    cairo_line_to(cr, x0 + (k == 0 ? 6 : edge(k, 6)), y1 - (k == 0 ? 4 : 0));
    // Goes back up the left side, so the points are visited in reverse. For the first piece the
    // end bulges from x = 6 at the corners to x = 2 in the middle.
    for (int i = 5; i >= 1; --i) {
        const double y = y0 + (y1 - y0) * i / 6.0;
        if (k == 0)
            cairo_line_to(cr, x0 + 6 - 4 * std::sin(i / 6.0 * M_PI), y);
        else
            cairo_line_to(cr, x0 + edge(k, i), y);
    }
    cairo_close_path(cr);
}

// fossil must be 1 to 15 and k 0 to 2; neither is checked before the table is indexed.
void paintPiece(cairo_t* cr, int fossil, int k) {
    const Fossil& f = kFossils[fossil - 1];
    cairo_save(cr);
    cairo_translate(cr, kMargin, kMargin);
    slabPiecePath(cr, fossil, k);
    fillLit(cr, hex(f.slab), 0, 0, kSlabW, kSlabH);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Multiplying by 3 leaves room for k, so every piece gets its own grain, and painting it again
    // repeats the same specks.
    Random rnd(seedOf("grain") + fossil * 3 + k);
    for (int i = 0; i < 8; ++i) {
        ellipsePath(cr, rnd.range(0, kSlabW), rnd.range(0, kSlabH), rnd.range(2, 5), rnd.range(1, 3));
        setColour(cr, darker(hex(f.slab), 0.2), 0.5);
        cairo_fill(cr);
    }
    // Brings the piece's third of the skeleton under the clip: for k = 1, creature x from 48 to 96
    // lands on 0 to 48.
    cairo_translate(cr, -k * kSlabW, 0);
    creature(cr, f.body, 3.0 * kSlabW, kSlabH);
    cairo_restore(cr);
    // The restore above lifts the clip, so the outline keeps its full width and covers the cut
    // ends of the bones. Cairo's save and restore do not cover the path, hence it is built again.
    slabPiecePath(cr, fossil, k);
    stroke(cr, darker(hex(f.slab), 0.6), 2.5);
    cairo_restore(cr);
}

// A soft light halo of the piece's outline on the same canvas.
void paintGlow(cairo_t* cr, int fossil, int k) {
    // The halo gets a surface of its own so that the blur works on the silhouette alone. It has
    // the size and margin of the piece's picture, so the two line up when drawn at the same place.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPiece, kPiece);
    cairo_t* g = cairo_create(s);
    cairo_translate(g, kMargin, kMargin);
    slabPiecePath(g, fossil, k);
    cairo_set_source_rgba(g, 1, 0.97, 0.7, 1);
    cairo_fill_preserve(g);
    // Half of this width falls outside the outline, widening the silhouette by 2.5 pixels before
    // it is blurred.
    cairo_set_line_width(g, 5);
    cairo_stroke(g);
    cairo_destroy(g);
    blur(s, 2, 2);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    // Drops this function's reference; cr keeps its own for as long as the surface is its source.
    cairo_surface_destroy(s);
}

}  // namespace

// Fits the assembled slab to the box at x, y. Width and height scale separately, so a box that is
// not 3:1 stretches the picture, and neither may be zero because cairo rejects such a matrix.
void paintFossilWhole(cairo_t* cr, int fossil, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / (3.0 * kSlabW), h / kSlabH);
    // Cancels the margin that paintPiece adds, so the slab's corner rather than the canvas corner
    // lands on x, y.
    cairo_translate(cr, -kMargin, -kMargin);
    for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        cairo_translate(cr, k * kSlabW, 0);
        paintPiece(cr, fossil, k);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void addFossilFrames(FrameList& out) {
    for (int f = 1; f <= 15; ++f)
        for (int k = 1; k <= 3; ++k) {
            char name[40], glow[40];
            std::snprintf(name, sizeof name, "fossil_%02d_%d.png", f, k);
            std::snprintf(glow, sizeof glow, "fossil_%02d_%d_blur.png", f, k);
            // f and k are captured by value because the painter may run after the loops end. Names
            // count pieces from 1, so fossil_07_2.png is painted with k = 1.
            out.push_back({name, "main_game1", kPiece, kPiece, [f, k](cairo_t* cr, int, int) { paintPiece(cr, f, k - 1); }});
            out.push_back({glow, "main_game1", kPiece, kPiece, [f, k](cairo_t* cr, int, int) { paintGlow(cr, f, k - 1); }});
        }
}

}  // namespace art
