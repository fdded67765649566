/*
 * Builds cairo paths and paints them: shapes, shaded fills, outlines, centred text and a blur,
 * plus a seeded number generator. The path functions only add to the context's current path. The
 * lit fills paint that path and keep it, so a stroke can follow and use it up. Text goes through a
 * cache of loaded fonts, then is measured, shrunk if needed and drawn as a path like any other
 * shape. Colour, line width and font are left set on the context unless a function saves and
 * restores it, so callers should set what they need before drawing.
 */
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace art {

// Bits above the low 24 are ignored. For example 0xffb84a gives 1.0, 184/255 = 0.722 and 74/255 =
// 0.290.
Rgb hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range overshoot.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb darker(Rgb c, double amount) { return mix(c, {0, 0, 0}, amount); }
Rgb lighter(Rgb c, double amount) { return mix(c, {1, 1, 1}, amount); }

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A larger radius would make the corner arcs overlap. A 20 by 8 box with r = 6 gets r = 4,
    // which makes its short ends half circles.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo_arc would draw a line from the previous current point to the
    // first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void eggPath(cairo_t* cr, double cx, double cy, double w, double h) {
    const double top = cy - h / 2, bottom = cy + h / 2, hw = w / 2;
    const double belly = cy + 0.10 * h;  // widest a little below the middle
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, top);
    // The control points next to each joint share its x at the sides and its y at the top and
    // bottom, so the four curves meet without a corner.
    cairo_curve_to(cr, cx + 0.62 * hw, top, cx + hw, cy - 0.24 * h, cx + hw, belly);
    cairo_curve_to(cr, cx + hw, cy + 0.36 * h, cx + 0.56 * hw, bottom, cx, bottom);
    cairo_curve_to(cr, cx - 0.56 * hw, bottom, cx - hw, cy + 0.36 * h, cx - hw, belly);
    cairo_curve_to(cr, cx - hw, cy - 0.24 * h, cx - 0.62 * hw, top, cx, top);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Vertices alternate between outer and inner every pi / points, starting straight up when
        // rotation is 0. Five points give ten vertices, 36 degrees apart.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Scaling by zero would put the context into an error state and stop all later drawing. The
    // path is left as it was.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore, while the scale does not, so a later stroke has an even width
    // around the ellipse.
    cairo_restore(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.45 * s);
    cairo_curve_to(cr, cx - 0.9 * s, cy - 0.15 * s, cx - 0.45 * s, cy - 0.75 * s, cx, cy - 0.3 * s);
    cairo_curve_to(cr, cx + 0.45 * s, cy - 0.75 * s, cx + 0.9 * s, cy - 0.15 * s, cx, cy + 0.45 * s);
    cairo_close_path(cr);
}

// The two points are in user space and set the light's direction; beyond them the end colours
// simply continue.
void fillLit(cairo_t* cr, Rgb base, double x0, double y0, double x1, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    const Rgb hi = lighter(base, 0.35), lo = darker(base, 0.22);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to its source, so this releases only ours.
    cairo_pattern_destroy(p);
}

void fillLitRadial(cairo_t* cr, Rgb base, double cx, double cy, double radius) {
    // The bright inner circle is moved up and left by about 0.53 of the radius. With its own 0.1
    // it still lies inside the outer circle, which the gradient needs to cover the whole disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.1, cx, cy, radius);
    const Rgb hi = lighter(base, 0.45), lo = darker(base, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void fillOutlined(cairo_t* cr, Rgb base, double x0, double y0, double x1, double y1, double lineWidth) {
    fillLit(cr, base, x0, y0, x1, y1);
    // The line is centred on the edge, so half of lineWidth falls outside the shape.
    stroke(cr, darker(base, 0.65), lineWidth);
}

void stroke(cairo_t* cr, Rgb c, double width, double alpha) {
    setColour(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Call it with no pending path, because the fill would paint that too. The fade is circular, sized
// by the longer radius, and the ellipse cuts it off on the short side.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(rx, ry));
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_save(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

void framedPanel(cairo_t* cr, int w, int h, double inset, double border, double radius, Rgb inside) {
    const Rgb wood = hex(0x6a3a12);
    // The shadow has the frame's size but starts one inset lower. With h = 100 and inset = 4 it
    // spans 8 to 98 and the frame 4 to 94, so its lower edge shows beneath.
    roundedRect(cr, inset, inset * 2, w - 2 * inset, h - 2.5 * inset, radius);
    setColour(cr, wood);
    cairo_fill(cr);
    roundedRect(cr, inset, inset, w - 2 * inset, h - 2.5 * inset, radius);
    setColour(cr, hex(0xffb84a));
    cairo_fill_preserve(cr);
    stroke(cr, wood, inset + 1);
    roundedRect(cr, inset + border, inset + border, w - 2 * (inset + border), h - 2.5 * inset - 2 * border, radius * 0.64);
    setColour(cr, inside);
    cairo_fill_preserve(cr);
    stroke(cr, hex(0xd8862a), 4);
}

namespace {

// The faces come from Debian font packages (installed by scripts/deps.sh); no font file is kept in the tree.
const char* fontPath(Face face) {
    switch (face) {
        case Face::Chunky: return "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf";
        case Face::Brush: return "/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf";
        case Face::Round: return "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
    }
    return "";
}

// Each face is loaded on first use and kept until the process ends, since the cairo face needs its
// FreeType face to stay open. A failed load ends the program.
cairo_font_face_t* fontFace(Face face) {
    static FT_Library library = nullptr;
    static std::map<Face, cairo_font_face_t*> faces;
    if (auto it = faces.find(face); it != faces.end()) return it->second;
    if (!library && FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "pellomar_art: cannot start FreeType\n");
        std::exit(1);
    }
    FT_Face ft = nullptr;
    if (FT_New_Face(library, fontPath(face), 0, &ft) != 0) {
        std::fprintf(stderr, "pellomar_art: missing font %s (run scripts/deps.sh)\n", fontPath(face));
        std::exit(1);
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
    faces[face] = cf;
    return cf;
}

void textPath(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy) {
    cairo_set_font_face(cr, fontFace(style.face));
    cairo_set_font_size(cr, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_new_path(cr);
    // Centres the inked box rather than the baseline. With cx = 100, width 80 and x_bearing 3, the
    // origin is 57 and the ink runs from 60 to 140.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
}

}  // namespace

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    cairo_set_font_face(cr, fontFace(style.face));
    cairo_set_font_size(cr, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Half the outline sticks out on each side, which adds one full outlineWidth. The shadow is
    // not counted.
    return ext.width + style.outlineWidth;
}

void drawText(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy, double maxWidth) {
    const double w = textWidth(cr, text, style);
    if (w > maxWidth) {
        // Outline and shadow shrink with the letters to keep the proportions. A width of 205 in a
        // maxWidth of 164 gives k = 0.8, so size 40 becomes 32.
        const double k = maxWidth / w;
        style.size *= k;
        style.outlineWidth *= k;
        style.shadow *= k;
    }
    cairo_save(cr);
    if (style.shadow > 0) {
        textPath(cr, text, style, cx + style.shadow, cy + style.shadow);
        setColour(cr, {0, 0, 0}, 0.35);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    textPath(cr, text, style, cx, cy);
    // Drawn before the fill, which then covers the inner half of the line: a width of 6 shows
    // about 3 outside the letters.
    if (style.outlineWidth > 0) {
        setColour(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    double x1, y1, x2, y2;
    // Measured on the glyphs themselves, so the gradient runs its full range over the letters
    // whatever their height.
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y2);
    cairo_pattern_add_color_stop_rgb(p, 0, style.fill.r, style.fill.g, style.fill.b);
    cairo_pattern_add_color_stop_rgb(p, 1, style.fillBottom.r, style.fillBottom.g, style.fillBottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void blur(cairo_surface_t* surface, int radius, int passes) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Rows may be padded, so pixels are indexed by stride, converted from bytes to 32-bit pixels,
    // and not by width.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    // Alpha is blurred like the colours. ARGB32 is premultiplied, so transparent pixels add no
    // stray colour to the average.
    std::vector<double> ch[4];
    for (auto& c : ch) c.assign(static_cast<std::size_t>(w * h), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) ch[k][y * w + x] = (px[y * stride + x] >> (8 * k)) & 0xff;
    std::vector<double> tmp(static_cast<std::size_t>(std::max(w, h)));
    auto pass = [&](std::vector<double>& c, bool horizontal) {
        const int n = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> double& { return horizontal ? c[l * w + i] : c[i * w + l]; };
            for (int i = 0; i < n; ++i) {
                double sum = 0;
                for (int d = -radius; d <= radius; ++d) {
                    const int j = i + d;
                    if (j >= 0 && j < n) sum += at(j);
                }
                // The divisor counts pixels beyond the edge as zero, so the picture fades there.
                // With radius 2 and a row of 100s, the first pixel becomes 300 / 5 = 60. Results
                // wait in tmp because later sums still need the old values.
                tmp[i] = sum / (2 * radius + 1);
            }
            for (int i = 0; i < n; ++i) at(i) = tmp[i];
        }
    };
    // Values stay as doubles between passes and are rounded once at the end, so faint glows are
    // not lost step by step.
    for (int p = 0; p < passes; ++p)
        for (auto& c : ch) {
            pass(c, true);
            pass(c, false);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = 0;
            for (int k = 0; k < 4; ++k)
                v |= static_cast<std::uint32_t>(std::clamp(std::lround(ch[k][y * w + x]), 0L, 255L)) << (8 * k);
            px[y * stride + x] = v;
        }
    cairo_surface_mark_dirty(surface);
}

// A zero state would stay zero for ever, which is why the constructor replaces it with 1. The low
// 24 bits are divided by 2^24, so the result can be 0 but never 1. Seed 1 first gives 270369 /
// 16777216, about 0.016.
double Random::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ & 0xffffff) / double(0x1000000);
}

std::uint32_t seedOf(const std::string& name) {
    std::uint32_t h = 2166136261u;
    // FNV-1a, relying on 32-bit wraparound. Reading bytes as unsigned keeps the seed the same
    // whether or not plain char is signed.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace art
