// Small drawing vocabulary shared by every frame painter: colours, outlined shaded shapes, gloss, text, blur.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb darker(Rgb c, double amount);   // towards black by amount (0..1)
Rgb lighter(Rgb c, double amount);  // towards white by amount (0..1)

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);

// Paths (they only build the path; fill or stroke afterwards).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void eggPath(cairo_t* cr, double cx, double cy, double w, double h);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void heartPath(cairo_t* cr, double cx, double cy, double size);

// The one light comes from the upper left: fills are lighter there and darker at the lower right.
void fillLit(cairo_t* cr, Rgb base, double x0, double y0, double x1, double y1);
void fillLitRadial(cairo_t* cr, Rgb base, double cx, double cy, double radius);
// Fills the current path with the lit colour and strokes it with a dark outline of the same hue.
void fillOutlined(cairo_t* cr, Rgb base, double x0, double y0, double x1, double y1, double lineWidth);
void stroke(cairo_t* cr, Rgb c, double width, double alpha = 1.0);
// The orange wooden frame with a cream centre shared by the popups: a drop shadow, even edges, a plain middle.
// A panel in a rounded orange frame; inside is the flat colour the texts on it are set against.
void framedPanel(cairo_t* cr, int w, int h, double inset, double border, double radius, Rgb inside);
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.75);

enum class Face { Chunky, Brush, Round };

struct TextStyle {
    Face face = Face::Chunky;
    double size = 40;
    Rgb fill = {1, 1, 1};
    Rgb fillBottom = {1, 1, 1};  // vertical gradient from fill (top) to fillBottom
    Rgb outline = {0.2, 0.1, 0.05};
    double outlineWidth = 6;
    double shadow = 3;  // drop shadow offset down-right, 0 for none
};

// Width of the text in pixels with that style.
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// Draws the text centred on (cx, cy); shrinks the size so it fits maxWidth.
void drawText(cairo_t* cr, const std::string& text, TextStyle style, double cx, double cy, double maxWidth);

// Blurs a whole ARGB32 surface with a few box passes (a soft glow, not an exact gaussian).
void blur(cairo_surface_t* surface, int radius, int passes = 3);

// Small deterministic generator so every run draws the same speckles.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double next();  // 0..1
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

std::uint32_t seedOf(const std::string& name);

}  // namespace art
