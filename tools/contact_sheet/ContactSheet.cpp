// pellomar_contact_sheet <asset root> <out.png>
// Renders every frame of the three sheets on one labelled page, then the plain pictures, a line of each aliased
// font and a table of every sound's duration, so the whole set can be reviewed at a glance.
#include <SDL.h>
#include <SDL_mixer.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// In pixels. Cells step by 180 + 12 from x = 12, which puts 12 of them in a row. kLabelH makes
// room for the two caption lines under a cell.
constexpr int kPageW = 2400, kCell = 180, kLabelH = 34, kGap = 12;

// A picture's place within its sheet, in pixels from the top left corner.
struct Frame {
    std::string name;
    int x, y, w, h;
};

// Collects the whole numbers in a text, whatever stands between them: "{{2,2},{68,72}}" gives 2,
// 2, 68, 72.
std::vector<int> numbers(const std::string& text) {
    std::vector<int> out;
    std::string digits;
    // The added comma ends a number that stands last in the text, which would otherwise not be
    // pushed.
    for (char c : text + ",") {
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-')
            digits += c;
        else if (!digits.empty()) {
            out.push_back(std::stoi(digits));
            digits.clear();
        }
    }
    return out;
}

// Reads the frame rectangles back from a sheet's plist. A file that does not load gives an empty
// list, so its sheet appears with a title saying 0 frames and no cells.
std::vector<Frame> readFrameList(const fs::path& plist) {
    std::vector<Frame> frames;
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) return frames;
    pugi::xml_node root = doc.child("plist").child("dict");
    // In a plist dictionary the key and its value are siblings, the value after its key, so each
    // value is reached from the key by next_sibling().
    for (pugi::xml_node k = root.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.text().get()) != "frames") continue;
        pugi::xml_node dict = k.next_sibling("dict");
        for (pugi::xml_node fk = dict.child("key"); fk; fk = fk.next_sibling("key")) {
            pugi::xml_node fd = fk.next_sibling("dict");
            for (pugi::xml_node p = fd.child("key"); p; p = p.next_sibling("key"))
                if (std::string(p.text().get()) == "frame") {
                    auto v = numbers(p.next_sibling("string").text().get());
                    // An entry whose rectangle does not give exactly four numbers is left out.
                    if (v.size() == 4) frames.push_back({fk.text().get(), v[0], v[1], v[2], v[3]});
                }
        }
    }
    // Cells on the page follow this order, which makes a name easy to find.
    std::sort(frames.begin(), frames.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return frames;
}

// Writes one line with its baseline at y. Text wider than maxW is set smaller, not cut: 400 px
// wide at size 12 with 180 allowed comes out at 5.4.
void label(cairo_t* cr, const std::string& text, double x, double y, double size, double maxW, bool mono = false) {
    cairo_select_font_face(cr, mono ? "DejaVu Sans Mono" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    // The width depends on the face and size in force, so both are set before measuring.
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.width > maxW) cairo_set_font_size(cr, size * maxW / e.width);
    cairo_move_to(cr, x, y);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_show_text(cr, text.c_str());
}

// Lays a ground of 10 px squares in two greys, against which the transparent parts of a picture
// show.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    for (int j = 0; j * 10 < h; ++j)
        for (int i = 0; i * 10 < w; ++i) {
            const double g = ((i + j) % 2) ? 0.82 : 0.92;
            cairo_set_source_rgb(cr, g, g, g);
            // The last square is cut to the area: a width of 25 gives 10, 10 and 5.
            cairo_rectangle(cr, x + i * 10, y + j * 10, std::min(10.0, w - i * 10), std::min(10.0, h - j * 10));
            cairo_fill(cr);
        }
}

// One cell: the picture scaled to fit (never enlarged past 2x), its name and pixel size.
void cell(cairo_t* cr, cairo_surface_t* src, int sx, int sy, int sw, int sh, const std::string& name, double x, double y) {
    checker(cr, x, y, kCell, kCell);
    // The tighter side decides. A 360 x 90 picture gets 0.5; a 68 x 72 one would reach 2.5 but is
    // held at 2.
    const double k = std::min({double(kCell) / sw, double(kCell) / sh, 2.0});
    cairo_save(cr);
    cairo_rectangle(cr, x, y, kCell, kCell);
    cairo_clip(cr);
    // Halves the space left over on either side, which centres the picture in its cell.
    cairo_translate(cr, x + (kCell - sw * k) / 2, y + (kCell - sh * k) / 2);
    cairo_scale(cr, k, k);
    // Shifts the sheet so that the frame's corner falls on the origin. The rectangle that follows
    // has the frame's size and keeps its neighbours on the sheet out of the cell.
    cairo_set_source_surface(cr, src, -sx, -sy);
    cairo_rectangle(cr, 0, 0, sw, sh);
    cairo_fill(cr);
    cairo_restore(cr);
    // The baselines 14 and 29 px below the cell both lie within kLabelH.
    label(cr, name, x, y + kCell + 14, 12, kCell);
    label(cr, std::to_string(sw) + " x " + std::to_string(sh), x, y + kCell + 29, 11, kCell);
}

// The place of the next free cell. main() also moves y by hand for titles and mock-ups, and relies
// on x being back at the left margin after newRow().
struct Layout {
    double x = kGap, y = kGap;
    void next() {
        // Steps one cell to the right and wraps as soon as the next cell would cross the page's
        // right edge.
        x += kCell + kGap;
        if (x + kCell > kPageW) newRow();
    }
    // Goes down 180 + 34 + 12 = 226 px, even when nothing stands in the current row yet.
    void newRow() {
        x = kGap;
        y += kCell + kLabelH + kGap;
    }
};

// Every frame of the three sheets, for the board mock-up.
struct Atlas {
    // Many entries share one sheet surface, and none owns it: main() destroys the surfaces after
    // the last drawing from the atlas.
    std::vector<std::pair<Frame, cairo_surface_t*>> frames;
    // Searches by name from the front and gives null if there is none. The pointer holds until
    // frames grows.
    const std::pair<Frame, cairo_surface_t*>* find(const std::string& name) const {
        for (const auto& f : frames)
            if (f.first.name == name) return &f;
        return nullptr;
    }
};

// Draws a frame with its anchor point at (x, y) of a y-down page; ax, ay are the anchor in the frame (0..1, y up).
void put(cairo_t* cr, const Atlas& atlas, const std::string& name, double x, double y, double sx = 1, double sy = 1,
         double ax = 0.5, double ay = 0.5) {
    // A missing frame is passed over, so it shows as a gap in the mock-up while the rest is still
    // drawn.
    const auto* f = atlas.find(name);
    if (!f) return;
    const Frame& fr = f->first;
    cairo_save(cr);
    // The order matters: the origin moves to the anchor point, the scale then works about it, and
    // the last shift is in the frame's own unscaled pixels.
    cairo_translate(cr, x, y);
    cairo_scale(cr, sx, sy);
    // With ay = 0 the frame stands on the point, since it moves up by its full height; with ay = 1
    // it hangs from it.
    cairo_translate(cr, -ax * fr.w, -(1 - ay) * fr.h);
    cairo_set_source_surface(cr, f->second, -fr.x, -fr.y);
    cairo_rectangle(cr, 0, 0, fr.w, fr.h);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A rough endless board on a 750 x 1334 px (16:9) screen, placed the way the board lays itself out, so the set can
// be judged together: scale, colours, whether the characters read next to each other.
void boardMockUp(cairo_t* cr, const Atlas& atlas, double left, double top) {
    const double W = 750, H = 1334, bottom = 143;  // the bottom wall's top edge, from the screen bottom
    // Turns a height above the screen's bottom edge into a page position: Y(143) is 1191 px below
    // top.
    auto Y = [&](double fromBottom) { return top + H - fromBottom; };
    cairo_save(cr);
    // Walls, background and piles may reach past the screen; the clip keeps them off the
    // neighbouring mock-up.
    cairo_rectangle(cr, left, top, W, H);
    cairo_clip(cr);
    put(cr, atlas, "bg.png", left + W / 2, Y(0), 1, 1, 0.5, 0);
    // The centres lie 220, 660, 1100 and 1540 px up, the last already above the 1334 px screen.
    for (int i = 0; i < 4; ++i) {
        put(cr, atlas, "leftwall.png", left, Y(440 * i + 220), 1, 1, 0, 0.5);
        // Hung by its right edge, 26 px outside the screen, so that strip is cut off.
        put(cr, atlas, "rightwall.png", left + W + 26, Y(440 * i + 220), 1, 1, 1, 0.5);
    }
    const char* colours[] = {"ball_green.png", "ball_red.png",    "ball_blue.png",   "ball_yellow.png", "ball_violet.png",
                             "ball_pink.png",  "ball_gray.png",   "ball_orange.png", "ball_black.png",  "ball_rainbow.png",
                             "ball_glass.png", "ball_stone.png",  "ball_eye.png",    "ball_flower.png", "ball_blue_star.png"};
    // Egg spacing is 78.2 px across and 74.52 px down. The factor 0.9 draws the rows together, as
    // each one sits in the gaps of the row above.
    const double w = 68 * 1.15, p = 72 * 1.15 * 0.9;
    for (int row = 0; row < 8; ++row) {
        // Odd rows hold one egg fewer and start half a step in: the first egg is at x = 62.2 in
        // even rows and 101.3 in odd ones.
        const int count = row % 2 ? 8 : 9;
        for (int c = 0; c < count; ++c) {
            const double x = W / 2 - 4 * w + c * w + (row % 2 ? w / 2 : 0);
            // A fixed formula mixes the colours, so each run gives the same board. Row 1, egg 2
            // gives 7 + 6 + 2 = 15, which wraps to entry 0, green. The 15 is the length of the
            // list.
            put(cr, atlas, colours[(row * 7 + c * 3 + (c * row) % 4) % 15], left + x, top + 40 + row * p, 1.15, 1.15);
        }
    }
    // Drawn after the eggs and on the same point as egg 2 of row 2, so it covers that one.
    put(cr, atlas, "bonus_03.png", left + W / 2 - 4 * w + 2 * w, top + 40 + 2 * p, 1.15, 1.15);
    put(cr, atlas, "rope.png", left + W / 2, Y(bottom + 0.2 * H));
    // The slingshot's centre: 143 + 84 = 227 px above the screen's bottom.
    const double slingY = bottom + 0.35 * 240;
    // The centre falls 178.75 px from the left edge and 239 px up. The same terms with the sign
    // turned place the companion on the right.
    put(cr, atlas, "steggy.png", left + W / 2 - 80 - 0.775 * 150, Y(bottom + 0.6 * 160));
    put(cr, atlas, "ball_blue.png", left + W / 2 - 80 - 0.775 * 150 + 75 - 0.45 * 68, Y(bottom + 0.6 * 160), 1.15, 1.15);
    // The companion with its eye overlay where the board puts it (2.35 eye widths in, 0.625 of its height up).
    const double tankLeft = left + W / 2 + 80 + 0.775 * 150 - 75, tankBottom = bottom;
    // Anchored by its lower left corner, so the eye overlay can be measured from there: 84.6 px to
    // the right and 93.75 px up.
    put(cr, atlas, "tanksheet_01.png", tankLeft, Y(tankBottom), 1, 1, 0, 0);
    put(cr, atlas, "tank_eye_01.png", tankLeft + 2.35 * 36, Y(tankBottom + 0.625 * 150));
    // Slingshot, egg, then hand: later pieces cover earlier ones. Egg and hand share a point 40 px
    // below the slingshot's centre, and the hand hangs from near its top.
    put(cr, atlas, "Slingshot.png", left + W / 2, Y(slingY));
    put(cr, atlas, "ball_red.png", left + W / 2, Y(slingY - 40), 1.15, 1.15);
    put(cr, atlas, "hand_middle.png", left + W / 2, Y(slingY - 40), 1, 1, 0.5, 0.95);
    // The piles end at 281.25 px and begin again at 468.75 px, which leaves 187.5 px between them
    // for the slingshot.
    put(cr, atlas, "eggpilesheet.png", left + 0.375 * W, Y(bottom), 1, 1, 1, 0);
    put(cr, atlas, "eggpilesheet.png", left + 0.625 * W, Y(bottom), 1, 1, 0, 0);
    // Its top edge lies on the line the piles stand on; the wall hangs down from there.
    put(cr, atlas, "bottom_wall.png", left + W / 2, Y(bottom), 1.5, 1, 0.5, 1);
    put(cr, atlas, "TextHUD.png", left, top + 6, 1, 1, 0, 1);
    put(cr, atlas, "Whirley_05.png", left + 560, top + 720);
    // The egg's centre lies 50 + 41.4 + 7 = 98.4 px below that of the frame before it.
    put(cr, atlas, "ball_pink.png", left + 560, top + 720 + 50 + 36 * 1.15 + 7, 1.15, 1.15);
    put(cr, atlas, "textballoons_02.png", left + W / 2 + 80 + 1.2 * 150 - 20, Y(bottom + 150 + 20));
    // The word goes on after its balloon, with its centre 12 px higher on the page.
    put(cr, atlas, "tank_sheet_tex_04.png", left + W / 2 + 80 + 1.2 * 150 - 20, Y(bottom + 150 + 20) - 12);
    put(cr, atlas, "Explosion_4.png", left + 150, top + 40 + 8 * p, 1.45, 1.45);
    cairo_restore(cr);
}

// A rough fossil stage on a 16:9 screen (px): the top frame the eggs hang from with the foot standing on it, the
// puzzle cells (the egg's size x 1.15, then x 0.95 wide and x 0.91 tall), a fossil piece at 2.2 x over its glow on
// its anchor egg, and the clock meter over the right wall, so the frames only those boards use are seen in place.
void stageMockUp(cairo_t* cr, const Atlas& atlas, double left, double top) {
    const double W = 750, H = 1334, bottom = 143;
    auto Y = [&](double fromBottom) { return top + H - fromBottom; };
    // The layout below takes its measures from these three frames. Without one of them the whole
    // mock-up is left out, before any drawing state has been saved.
    const auto* egg = atlas.find("ball_red.png");
    const auto* frame = atlas.find("topFrame.png");
    const auto* holder = atlas.find("progress_holder.png");
    if (!egg || !frame || !holder) return;
    cairo_save(cr);
    cairo_rectangle(cr, left, top, W, H);
    cairo_clip(cr);
    put(cr, atlas, "bg.png", left + W / 2, Y(0), 1, 1, 0.5, 0);
    for (int i = 0; i < 4; ++i) {
        put(cr, atlas, "leftwall.png", left - 18, Y(440 * i + 220), 1, 1, 0, 0.5);
        put(cr, atlas, "rightwall.png", left + W + 18, Y(440 * i + 220), 1, 1, 1, 0.5);
    }
    // For an egg of 68 x 72 a cell is 74.29 x 75.35 px. The eggs are drawn at 1.15, larger than
    // their cells, so neighbours overlap a little.
    const double cellW = egg->first.w * 1.15 * 0.95, cellH = egg->first.h * 1.15 * 0.91;
    // wallTop is the upper edge of the first row and the line the top frame stands on. firstX is
    // the centre of the first egg when ten cells are centred on the screen, about 40.7 px in with
    // such an egg.
    const double wallTop = top + 330, firstX = left + (W - 10 * cellW) / 2 + cellW / 2;
    const char* kinds[] = {"ball_red.png", "ball_blue.png", "ball_green.png", "ball_yellow.png", "ball_stone.png",
                           "ball_violet.png", "ball_pink.png", "ball_glass.png"};
    for (int row = 0; row < 6; ++row)
        for (int c = 0; c < (row % 2 ? 9 : 10); ++c) {
            // Odd rows hold nine eggs and shift by half a cell, as on the endless board.
            const double x = firstX + c * cellW + (row % 2 ? cellW / 2 : 0), y = wallTop + cellH / 2 + row * cellH;
            if (row == 3 && c == 4) continue;  // the fossil's anchor egg is invisible
            // As above, a fixed mix; the 8 is the length of kinds.
            put(cr, atlas, kinds[(row * 3 + c * 5) % 8], x, y, 1.15, 1.15);
        }
    // The centre of the cell left out in the loop, row 3, egg 4. The extra half cell is there
    // because row 3 is odd, so these terms must change together with that test.
    const double fx = firstX + 4 * cellW + cellW / 2, fy = wallTop + cellH / 2 + 3 * cellH;
    // The glow is 7.5 % larger than the piece and drawn first, so it shows as a rim around it.
    put(cr, atlas, "fossil_05_1_blur.png", fx, fy, 2.2 * 1.075, 2.2 * 1.075);
    put(cr, atlas, "fossil_05_1.png", fx, fy, 2.2, 2.2);
    put(cr, atlas, "topFrame.png", left + W / 2, wallTop, 1, 1, 0.5, 0);
    // Stands on the frame's upper edge, sunk 10 px into it, and is drawn later so that it lies in
    // front.
    put(cr, atlas, "foot.png", left + W / 2, wallTop - frame->first.h + 10, 1, 1, 0.5, 0);
    put(cr, atlas, "rope.png", left + W / 2, Y(bottom + 0.2 * H));
    // The clock meter: its centre two of its heights above the screen bottom, over the right wall.
    const double mx = left + W - 30, my = Y(2 * holder->first.h);
    put(cr, atlas, "progress_holder.png", mx, my);
    // Hangs from a point 6 px under the holder's top. The anchor at its upper edge keeps that end
    // in place while the height is cut to 0.6.
    put(cr, atlas, "progress_bar.png", mx, my - holder->first.h / 2 + 6, 1, 0.6, 0.5, 1);
    put(cr, atlas, "steggy.png", left + W / 2 - 80 - 0.775 * 150, Y(bottom + 0.6 * 160));
    put(cr, atlas, "textballoons_02.png", left + W / 2 - 80 - 0.775 * 150 + 90, Y(bottom + 160 + 60));
    put(cr, atlas, "tank_sheet_tex_06.png", left + W / 2 - 80 - 0.775 * 150 + 90, Y(bottom + 160 + 60) - 12, 1.01, 1.01);
    put(cr, atlas, "Slingshot.png", left + W / 2, Y(bottom + 0.35 * 240));
    put(cr, atlas, "eggpilesheet.png", left + 0.375 * W, Y(bottom), 1, 1, 1, 0);
    put(cr, atlas, "eggpilesheet.png", left + 0.625 * W, Y(bottom), 1, 1, 0, 0);
    put(cr, atlas, "bottom_wall.png", left + W / 2, Y(bottom), 1.5, 1, 0.5, 1);
    // Comes last, so that it lies over the board.
    put(cr, atlas, "text_Cleared.png", left + W / 2, top + 700, 1.25, 1.25);
    cairo_restore(cr);
}

// Text in one of the aliased fonts, left-aligned at x with its baseline at y.
void aliasedText(cairo_t* cr, const std::map<std::string, cairo_font_face_t*>& faces, const std::string& font,
                 const std::string& text, double x, double y, double size, double r, double g, double b) {
    // A font that is not in the table, or could not be opened, draws nothing here.
    auto it = faces.find(font);
    if (it == faces.end()) return;
    cairo_set_font_face(cr, it->second);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    // The text becomes a path so that it can be used twice: stroked for the outline, kept by the
    // preserving call, then filled. The fill covers the inner half of the stroke: at size 60 the
    // line is 7.2 px wide and 3.6 px of it stay visible.
    cairo_text_path(cr, text.c_str());
    cairo_set_source_rgb(cr, 0.18, 0.1, 0.02);
    cairo_set_line_width(cr, size * 0.12);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
    // Gives up the aliased face, so later text does not take it over by chance.
    cairo_set_font_face(cr, nullptr);
}

// Words of text set in one of the aliased fonts and broken into lines no wider than maxW; the first baseline at y.
void wrappedText(cairo_t* cr, const std::map<std::string, cairo_font_face_t*>& faces, const std::string& font,
                 const std::string& text, double x, double y, double size, double maxW) {
    auto it = faces.find(font);
    if (it == faces.end()) return;
    // Starts with one empty line, so back() is valid from the first word on.
    std::vector<std::string> lines(1);
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const std::string longer = lines.back().empty() ? word : lines.back() + " " + word;
        cairo_set_font_face(cr, it->second);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, longer.c_str(), &e);
        // A word that is too wide by itself stays whole on its own line and runs past maxW;
        // breaking before it would leave an empty line.
        if (e.x_advance > maxW && !lines.back().empty())
            lines.push_back(word);
        else
            lines.back() = longer;
    }
    // Baselines lie 1.2 sizes apart: at size 23 that is 27.6 px.
    for (std::size_t i = 0; i < lines.size(); ++i)
        aliasedText(cr, faces, font, lines[i], x, y + i * size * 1.2, size, 1, 1, 1);
}

// The mode screen roughly as the menus lay it out (16:9, px), with the real titles and pitches in the aliased fonts
// (pitches wrapped at 0.6 of the screen width in the button's frame), to judge the buttons' text room.
void menuMockUp(cairo_t* cr, const Atlas& atlas, const std::map<std::string, cairo_font_face_t*>& faces, double left,
                double top) {
    const double W = 750, H = 1334, scale = 1.15;
    cairo_save(cr);
    cairo_rectangle(cr, left, top, W, H);
    cairo_clip(cr);
    // The anchors make the upper picture hang from the top edge and the lower one stand on the
    // bottom edge.
    put(cr, atlas, "title_bg_new.png", left + W / 2, top, 1, 1, 0.5, 1);
    put(cr, atlas, "title_bottom.png", left + W / 2, top + H, 1, 1, 0.5, 0);
    put(cr, atlas, "turchy.png", left + 0.7 * 170, top + H - 0.825 * H);
    aliasedText(cr, faces, "iCiel Brush Up.ttf", "GAME MODE", left + 210, top + 230, 60, 1, 0.85, 0.3);
    const char* buttons[][3] = {
        {"btn_Endless.png", "ENDLESS PUZZLE",
         "Pit your wits agains an endless wall of eggs! Whirly will try to add a new color to the puzzle."},
        {"btn_stompPuzzle.png", "STOMP PUZZLE",
         "Clear screen after screen of mind-bending egg arrangement! But keep an eye on Mama's mood meter."},
        {"btn_Foscil.png", "FOSSIL CHALLENGE",
         "Fossil fragments are trapped in piles of eggs! Break them out to add them to your fossilmuseum."},
        {"btn_Timetrial.png", "TIME TRIAL", "No pressure here! Clear all the eggs as quickly as you can."}};
    // The buttons take their measures from these two frames. If one is missing, they are left out
    // and the rest of the screen is still drawn.
    const auto* plate = atlas.find("btn_Endless.png");
    const auto* well = atlas.find("btn_size.png");
    if (plate && well) {
        // Sizes as shown on the screen, after scaling. The width of btn_size.png is the indent at
        // which title and pitch begin, to the right of the icon.
        const double bw = plate->first.w * scale, bh = plate->first.h * scale, icon = well->first.w * scale;
        for (int i = 0; i < 4; ++i) {
            // The menu stands 10 pt left of the centre.
            const double x = left + W / 2 - 20 - bw / 2, y = top + 380 + i * (bh + 24);
            put(cr, atlas, buttons[i][0], x, y, scale, scale, 0, 1);
            // Title and pitch hang from the plate's height, at 13 % plus 14 px and at 55 %, so
            // they move with it if the plate is redrawn.
            aliasedText(cr, faces, "iCiel Brush Up.ttf", buttons[i][1], x + icon, y + bh * 0.13 + 14, 38, 1, 1, 1);
            wrappedText(cr, faces, "PoetsenOne-Regular.ttf", buttons[i][2], x + icon + 6 * scale, y + bh * 0.55, 20 * scale,
                        0.6 * W * scale);
        }
        // Counts four buttons and their gaps down, then 30 px more; a fifth button would need this
        // changed too.
        put(cr, atlas, "btn_Settings.png", left + 0.875 * W, top + 380 + 4 * (bh + 24) + 30, 1.35, 1.35);
    }
    // Centred 40 px outside the right edge and level with the top, so the clip leaves at most its
    // lower left part.
    put(cr, atlas, "TextHUD.png", left + W + 40, top);
    cairo_restore(cr);
}

// One frame drawn as a nine-slice (the engine's default: the middle third each way stretches) into a w x h box.
void nineSlice(cairo_t* cr, const Atlas& atlas, const std::string& name, double x, double y, double w, double h) {
    // Cuts the frame into 3 x 3 pieces and scales each by itself. The box must be at least as
    // large as the two outer thirds together, or the middle would get a negative size.
    const auto* f = atlas.find(name);
    if (!f) return;
    const Frame& fr = f->first;
    // The cuts fall on whole pixels: a side of 100 is cut at 33 and 67.
    const double sx[4] = {0, std::round(fr.w / 3.0), std::round(fr.w * 2 / 3.0), double(fr.w)},
                 sy[4] = {0, std::round(fr.h / 3.0), std::round(fr.h * 2 / 3.0), double(fr.h)};
    // The outer pieces keep their size and the middle takes the rest: 100 px stretched to 150 has
    // its cuts at 33 and 117, so the middle 34 px become 84.
    const double dx[4] = {0, sx[1], w - (sx[3] - sx[2]), w}, dy[4] = {0, sy[1], h - (sy[3] - sy[2]), h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            // The clip is set before the scaling, in page pixels, and holds the paint call below
            // to this one piece.
            cairo_rectangle(cr, x + dx[i], y + dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]);
            cairo_clip(cr);
            cairo_translate(cr, x + dx[i], y + dy[j]);
            // For the corners both factors are 1, so their drawing is not distorted.
            cairo_scale(cr, (dx[i + 1] - dx[i]) / (sx[i + 1] - sx[i]), (dy[j + 1] - dy[j]) / (sy[j + 1] - sy[j]));
            cairo_set_source_surface(cr, f->second, -fr.x - sx[i], -fr.y - sy[j]);
            // Where a piece touches the sheet's own border, filtering repeats the last pixel and
            // does not blend in transparency.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
}

// The overlay pieces in place: the popup frame as it is and stretched as the gallery stretches it (1.5 x its
// width, 1.75 x its height), and every balloon word at its place in the speech balloon.
void overlays(cairo_t* cr, const Atlas& atlas, double left, double top) {
    const auto* popup = atlas.find("popup_frame.png");
    if (popup) {
        const double w = popup->first.w, h = popup->first.h;
        put(cr, atlas, "popup_frame.png", left, top, 1, 1, 0, 1);
        // Stands 30 px to the right of the plain frame, so that corners and edges can be compared
        // side by side.
        nineSlice(cr, atlas, "popup_frame.png", left + w + 30, top, 1.5 * w, 1.75 * h);
    }
    const auto* balloon = atlas.find("textballoons_02.png");
    if (!balloon) return;
    const double bw = balloon->first.w, bh = balloon->first.h;
    for (int i = 1; i <= 6; ++i) {
        // Three balloons in a row, two rows: number 5 comes to column 1, row 1. The 940 px leave
        // room for the popup frames above.
        const double x = left + (i - 1) % 3 * (bw + 30), y = top + 940 + (i - 1) / 3 * (bh + 30);
        put(cr, atlas, "textballoons_02.png", x, y, 1, 1, 0, 1);
        char word[32];
        std::snprintf(word, sizeof word, "tank_sheet_tex_%02d.png", i);
        // The word's centre sits at (0.5 w, 0.6 h) of the balloon, y up.
        put(cr, atlas, word, x + 0.5 * bw, y + bh - 0.6 * bh, 1.01, 1.01);
    }
}

// Pieces that must fit together: the four shell pieces of each set at their corners, the speaking companion with
// its overlays, and each fossil's three pieces side by side over their glows.
void assemblies(cairo_t* cr, const Atlas& atlas, double left, double top) {
    for (int set = 1; set <= 9; ++set) {
        const double x = left + (set - 1) * 90, y = top + 40;
        const auto piece = [&](int k) { return "Egg_crack_" + std::to_string(set) + "_" + std::to_string(k) + ".png"; };
        // All four pieces meet at one point, (34, 36) into the set, each touching it with a
        // different corner: 1 lies to the lower right, 2 lower left, 3 upper right, 4 upper left.
        // A gap or overlap there means that their edges do not match.
        put(cr, atlas, piece(1), x + 34, y + 36, 1, 1, 0, 1);
        put(cr, atlas, piece(2), x + 34, y + 36, 1, 1, 1, 1);
        put(cr, atlas, piece(3), x + 34, y + 36, 1, 1, 0, 0);
        put(cr, atlas, piece(4), x + 34, y + 36, 1, 1, 1, 0);
    }
    // The line the companion stands on. It begins 840 px in, to the right of the nine sets, the
    // last of which starts at 720.
    const double tx = left + 840, ty = top + 150;
    put(cr, atlas, "tanksheet_03.png", tx, ty, 1, 1, 0, 0);
    // The same eye position as in boardMockUp(); the two have to be changed together.
    put(cr, atlas, "tank_eye_02.png", tx + 2.35 * 36, ty - 0.625 * 150);
    put(cr, atlas, "tank_mouth_03.png", tx + 1.55 * 30, ty - 0.525 * 150);
    put(cr, atlas, "steggy_die.png", tx + 170, ty, 1, 1, 0, 0);
    put(cr, atlas, "steggy_alert.png", tx + 170 + 150 - 0.75 * 40, ty - 160 - 0.65 * 60 + 60);
    for (int f = 1; f <= 15; ++f) {
        // Five fossils in a row, three rows: number 7 comes to column 1, row 1, which is 1430 px
        // across and 100 px down.
        const double x = left + 1200 + ((f - 1) % 5) * 230, y = top + 20 + ((f - 1) / 5) * 80;
        for (int k = 1; k <= 3; ++k) {
            char name[40], glow[40];
            std::snprintf(name, sizeof name, "fossil_%02d_%d.png", f, k);
            std::snprintf(glow, sizeof glow, "fossil_%02d_%d_blur.png", f, k);
            // The glow goes under its piece and is a tenth larger, so that its rim shows.
            put(cr, atlas, glow, x + (k - 1) * 54 + 32, y + 32, 1.1, 1.1);
            put(cr, atlas, name, x + (k - 1) * 54 + 32, y + 32);
        }
    }
}

// Gives the length in seconds, or -1 if the file does not load. The audio device must be open,
// because the calculation for effects rests on its format.
double soundSeconds(const fs::path& file, bool music) {
    if (music) {
        Mix_Music* m = Mix_LoadMUS(file.c_str());
        if (!m) return -1;
        const double d = Mix_MusicDuration(m);
        Mix_FreeMusic(m);
        return d;
    }
    // Loading converts the sound to the open device's format, so its byte count has to be divided
    // by the device's rate and not by the file's.
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) return -1;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    // At 44100 Hz, two channels and 16 bits a second takes 176400 bytes, so 352800 bytes last 2 s.
    const double d = c->alen / double(freq * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    Mix_FreeChunk(c);
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pellomar_contact_sheet <asset root> <out.png>\n");
        return 2;
    }
    const fs::path root = argv[1];
    // The final height is not known yet, so the drawing goes onto a tall page that is cropped at
    // the end. Whatever falls below this height is lost; raise it when the set outgrows it.
    const int pageH = 11000;
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPageW, pageH);
    cairo_t* cr = cairo_create(page);
    // A new RGB24 surface is black, so it is painted white first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    Layout at;
    Atlas atlas;
    std::vector<cairo_surface_t*> textures;
    for (const char* sheet : {"main_game", "main_game1", "main_game2"}) {
        const auto frames = readFrameList(root / "images" / (std::string(sheet) + ".plist"));
        cairo_surface_t* tex = cairo_image_surface_create_from_png((root / "images" / (std::string(sheet) + ".png")).c_str());
        label(cr, std::string(sheet) + "  (" + std::to_string(frames.size()) + " frames, " +
                      std::to_string(cairo_image_surface_get_width(tex)) + " x " +
                      std::to_string(cairo_image_surface_get_height(tex)) + ")",
              at.x, at.y + 24, 26, kPageW);
        at.y += 40;
        for (const auto& f : frames) {
            cell(cr, tex, f.x, f.y, f.w, f.h, f.name, at.x, at.y);
            at.next();
        }
        at.newRow();
        // The mock-ups look frames up across all three sheets, so each entry carries the surface
        // it is cut from.
        for (const auto& f : frames) atlas.frames.push_back({f, tex});
        // Kept once per sheet, because destroying them through the atlas would release each
        // surface once per frame.
        textures.push_back(tex);
    }
    label(cr, "endless board mock-up (16:9, by the anchors)", at.x, at.y + 24, 26, 760);
    at.y += 40;
    boardMockUp(cr, atlas, at.x, at.y);
    // at.y has already moved down 40 px here, so 16 px back up gives the same baseline as the left
    // title. The 800 px are a screen of 750 and a gap of 50.
    label(cr, "fossil stage mock-up (top frame, foot, a piece over its glow, clock meter)", at.x + 800, at.y - 16, 26,
          kPageW);
    stageMockUp(cr, atlas, at.x + 800, at.y);
    // Both mock-ups are 1334 px high; with the margins this goes down 1380 px.
    at.y += 1334 + kGap + kLabelH;
    std::map<std::string, cairo_font_face_t*> faces;
    FT_Library library;
    FT_Init_FreeType(&library);
    {
        std::ifstream aliasFile(root / "fonts" / "aliases.txt");
        for (std::string line; std::getline(aliasFile, line);) {
            const auto tab = line.find('\t');
            // A line is a font name, a tab and a path; comments and lines without a tab are
            // skipped.
            if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
            FT_Face face;
            // FreeType returns 0 on success. A font that fails stays out of the table, and the
            // list further down names it. The path is used as written and not joined to root. The
            // cairo face goes on using the FreeType face, which therefore stays open.
            if (FT_New_Face(library, line.substr(tab + 1).c_str(), 0, &face) == 0)
                faces[line.substr(0, tab)] = cairo_ft_font_face_create_for_ft_face(face, 0);
        }
    }
    label(cr, "mode screen mock-up (labels in the aliased fonts)", at.x, at.y + 24, 26, kPageW);
    at.y += 40;
    menuMockUp(cr, atlas, faces, at.x, at.y);
    label(cr, "overlay frame, stretched as a nine-slice, and the balloon words", at.x + 800, at.y - 16, 26, kPageW);
    overlays(cr, atlas, at.x + 800, at.y);
    at.y += 1334 + kGap + kLabelH;
    label(cr, "pieces put together", at.x, at.y + 24, 26, kPageW);
    at.y += 40;
    assemblies(cr, atlas, at.x, at.y);
    // Makes room for the assemblies, whose lowest fossil row starts 180 px down.
    at.y += 280;
    // From here on the atlas must not be drawn from, since its surface pointers are no longer
    // held.
    for (auto* t : textures) cairo_surface_destroy(t);
    label(cr, "plain pictures and stage tiles", at.x, at.y + 24, 26, kPageW);
    at.y += 40;
    // The six files of plainPictures() and the tileset; a picture added there has to be added here
    // to be seen.
    for (const char* p : {"res/splash.png", "res/logo.png", "images/finger.png", "images/rateUs.png", "images/rateUs_yes.png",
                          "images/rateUs_no.png", "data/stage_tiles.png"}) {
        cairo_surface_t* s = cairo_image_surface_create_from_png((root / p).c_str());
        // cairo reports a file it cannot read through the status of the returned surface, not by
        // null. The cell then names the missing file and the page goes on.
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
            cell(cr, s, 0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), p, at.x, at.y);
        else
            label(cr, std::string("MISSING ") + p, at.x, at.y + 90, 14, kCell);
        cairo_surface_destroy(s);
        at.next();
    }
    at.newRow();

    // Fonts through the alias table.
    label(cr, "fonts (fonts/aliases.txt)", at.x, at.y + 24, 26, kPageW);
    at.y += 50;
    FT_Library ft;
    FT_Init_FreeType(&ft);
    // Reads the table again, this time to show one entry per row, with a message where the font
    // does not open.
    std::ifstream aliases(root / "fonts" / "aliases.txt");
    for (std::string line; std::getline(aliases, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string name = line.substr(0, tab), path = line.substr(tab + 1);
        label(cr, name + "  ->  " + path, at.x, at.y, 16, kPageW);
        FT_Face face;
        if (FT_New_Face(ft, path.c_str(), 0, &face) == 0) {
            cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
            cairo_set_font_face(cr, cf);
            cairo_set_font_size(cr, 44);
            cairo_move_to(cr, at.x, at.y + 52);
            cairo_set_source_rgb(cr, 0.15, 0.1, 0.05);
            cairo_show_text(cr, "WELCOME TO PELLOMAR  Round: 12  Mama's mind-bending +500 Fragment#2 0123456789:!");
            // Takes the face out of the context before our own reference to it is dropped.
            cairo_set_font_face(cr, nullptr);
            cairo_font_face_destroy(cf);
        } else {
            label(cr, "cannot open the font file", at.x, at.y + 40, 20, kPageW);
        }
        // One row: the name at its top and the sample's baseline 52 px lower.
        at.y += 76;
    }

    // Sounds with their durations.
    at.y += 20;
    label(cr, "sounds", at.x, at.y + 24, 26, kPageW);
    at.y += 50;
    // Has to be set before SDL_Init(), which picks the driver. The dummy driver lets the lengths
    // be measured on a machine without a sound device.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The device is opened if SDL started. If either step fails, audio is false and each sound is
    // listed with -1.00 s.
    const bool audio = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    Mix_Init(MIX_INIT_MP3);
    std::vector<fs::path> sounds;
    for (const auto& e : fs::directory_iterator(root / "sounds"))
        if (e.path().extension() == ".mp3") sounds.push_back(e.path());
    // A directory is read in no fixed order, so the paths are sorted to keep the table the same
    // from run to run.
    std::sort(sounds.begin(), sounds.end());
    int column = 0;
    for (const auto& s : sounds) {
        const std::string name = s.filename().string();
        // Names beginning with BGM_ are opened as music, the others are loaded whole as effects.
        const double d = audio ? soundSeconds(s, name.rfind("BGM_", 0) == 0) : -1;
        char text[128];
        // The name is padded to 28 characters, which lines the figures up because label() is asked
        // for a monospaced font.
        std::snprintf(text, sizeof text, "%-28s %6.2f s", name.c_str(), d);
        label(cr, text, kGap + column * 600.0, at.y, 18, 590, true);
        // Four columns of 600 px fill the page width, then the next line starts 28 px lower.
        if (++column == 4) {
            column = 0;
            at.y += 28;
        }
    }
    // Also clears a last line of fewer than four sounds, after which at.y has not moved down.
    at.y += 40;
    cairo_destroy(cr);
    // Crop the page to what was drawn.
    const int used = std::min(pageH, int(at.y) + kGap);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPageW, used);
    cairo_t* oc = cairo_create(out);
    cairo_set_source_surface(oc, page, 0, 0);
    cairo_paint(oc);
    cairo_destroy(oc);
    cairo_surface_write_to_png(out, argv[2]);
    cairo_surface_destroy(out);
    cairo_surface_destroy(page);
    std::printf("contact sheet: %s (%d x %d)\n", argv[2], kPageW, used);
    return 0;
}
