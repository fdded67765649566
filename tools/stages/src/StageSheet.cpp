// pellomar_stage_sheet <asset root> <folder of rendered maps> <out.png>
// One review page of every stage map as tmxrasterizer drew it (<folder>/<map name>.png, drawn at a quarter of
// the map's size), each under its caption, stomp interval, kinds and bullet queue, with the line where a 16:9
// screen's danger line falls; then the fossil gallery's strip.
#include <cairo.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "StageMaps.h"

namespace fs = std::filesystem;

namespace {

// A thumbnail of a ten-column map comes to 185 by 333 pixels at this scale. A 205 by 470 cell
// therefore leaves 20 pixels beside it and 137 below for the text, which nothing clips: longer
// captions or queues need a larger kCellH.
constexpr double kThumbScale = 0.25;  // the rasterizer's --scale
constexpr int kColumns = 10, kCellW = 205, kCellH = 470, kMargin = 20, kTitleH = 50;

// The texts stay as the map spells them. A missing property leaves its field empty, and an
// unreadable map leaves all of them empty with 0 eggs, so thumb can still draw its cell.
struct MapFacts {
    std::string caption, balls, holder, stepFall;
    int eggs = 0;
};

MapFacts readFacts(const fs::path& map) {
    MapFacts facts;
    pugi::xml_document doc;
    if (!doc.load_file(map.c_str())) return facts;
    // Tiled saves a property value with line breaks as the element's text instead of a value
    // attribute, so a caption is looked up in both places.
    for (pugi::xml_node p : doc.child("map").child("properties").children("property"))
        if (std::string(p.attribute("name").value()) == "caption")
            facts.caption = p.attribute("value") ? p.attribute("value").value() : p.child_value();
    for (pugi::xml_node group : doc.child("map").children("objectgroup")) {
        const std::string name = group.attribute("name").value();
        if (name == "Balls") facts.eggs = static_cast<int>(std::distance(group.children("object").begin(), group.children("object").end()));
        if (name != "Top") continue;
        // Only the first object of the Top group is asked for its properties.
        for (pugi::xml_node p : group.child("object").child("properties").children("property")) {
            const std::string key = p.attribute("name").value();
            if (key == "balls") facts.balls = p.attribute("value").value();
            if (key == "holder") facts.holder = p.attribute("value").value();
            if (key == "stepFall") facts.stepFall = p.attribute("value").value();
        }
    }
    return facts;
}

void text(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// Lines of at most `width` characters, broken at commas and line breaks.
std::vector<std::string> wrap(const std::string& s, size_t width) {
    // Starts with one empty line, so lines.back() is valid from the first piece on and an empty
    // text still gives one line.
    std::vector<std::string> lines(1);
    std::string word;
    // Appends the pending piece, on a new line if it would not fit. With width 4, "1,2,3,4" gives
    // "1,2," and then "3,4". The test for an empty line keeps a piece longer than the width from
    // leaving a blank line above it.
    auto flush = [&]() {
        if (lines.back().size() + word.size() > width && !lines.back().empty()) lines.emplace_back();
        lines.back() += word;
        word.clear();
    };
    for (char c : s) {
        if (c == '\n') {
            // The piece before the break belongs to the old line, so it has to go out before the
            // new line is added.
            flush();
            lines.emplace_back();
            continue;
        }
        word.push_back(c);
        if (c == ',' || c == ' ') flush();
    }
    // The last piece usually has no comma or blank after it and is still waiting here.
    flush();
    return lines;
}

// Draws one cell with its top left corner at x, y. The facts come from the map under the asset
// root, the picture from the PNG with the same stem, so both folders must hold the same set of
// maps for the text to match the picture.
void thumb(cairo_t* cr, const fs::path& shots, const fs::path& assets, const stages::StageFile& f, double x, double y) {
    const fs::path map = assets / f.map;
    const MapFacts facts = readFacts(map);
    const double w = 740 * kThumbScale, h = 1332 * kThumbScale;
    // The backdrop goes down first, as it shows through wherever the picture is narrower or
    // transparent.
    cairo_set_source_rgb(cr, 0.86, 0.9, 0.95);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    const fs::path png = shots / (map.stem().string() + ".png");
    // Cairo returns a surface object even when loading fails, so the status tells the cases apart
    // and the destroy below serves both.
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        // A narrower map stands in the middle, as the board centres its play field.
        cairo_set_source_surface(cr, s, x + (w - cairo_image_surface_get_width(s)) * 0.5, y);
        cairo_paint(cr);
    } else {
        cairo_set_source_rgb(cr, 0.8, 0, 0);
        text(cr, "not rendered", x + 10, y + h / 2, 16, true);
    }
    cairo_surface_destroy(s);
    // The editor draws an egg half a tile below where the board puts it; the danger line of a 16:9 screen
    // (its rope's upper edge, 209.9 points up) therefore shows 684.5 - 209.9 points down the map.
    const double danger = (684.5 - 209.9) * stages::Grid::kContentScale * kThumbScale;
    cairo_set_source_rgba(cr, 0.85, 0.1, 0.1, 0.8);
    cairo_set_line_width(cr, 1.5);
    const double dashes[] = {6, 4};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, x, y + danger);
    cairo_line_to(cr, x + w, y + danger);
    cairo_stroke(cr);
    // The dash pattern stays in the context until changed; a count of 0 makes later strokes solid
    // again.
    cairo_set_dash(cr, nullptr, 0, 0);

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    // Text is placed by its baseline, and ty moves down after each line, so a longer caption
    // pushes the facts and the queue lower.
    double ty = y + h + 16;
    const std::string title = map.stem().string();
    text(cr, title, x, ty, 12, true);
    ty += 15;
    for (const auto& line : wrap(facts.caption, 28)) {
        text(cr, line, x, ty, 13, true);
        ty += 15;
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    text(cr, std::to_string(facts.eggs) + " eggs, kinds " + facts.balls +
                 (facts.stepFall.empty() ? "" : ", stomp " + facts.stepFall),
         x, ty, 10);
    ty += 13;
    if (!facts.holder.empty())
        for (const auto& line : wrap("queue " + facts.holder, 34)) {
            text(cr, line, x, ty, 10);
            ty += 12;
        }
}

}  // namespace

// Returns 2 for a wrong argument count and 1 when the page cannot be written. Missing map pictures
// do not fail the run; their cells say so instead.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pellomar_stage_sheet <asset root> <rendered maps folder> <out.png>\n");
        return 2;
    }
    const fs::path assets = argv[1], shots = argv[2];
    const auto files = stages::stageFiles();
    struct Section {
        std::string title;
        std::vector<stages::StageFile> files;
    };
    // The order matters: the loop below picks a section by its index, 0 to 3.
    std::vector<Section> sections = {{"STOMP PUZZLE, easy", {}}, {"STOMP PUZZLE, normal", {}},
                                     {"STOMP PUZZLE, hard", {}}, {"FOSSIL CHALLENGE", {}}};
    for (const auto& f : files) {
        const std::string name = fs::path(f.map).stem().string();
        // rfind with position 0 matches only at the start of the name. Fossil stages go by kind,
        // and a puzzle name with neither prefix lands in the hard section.
        const size_t i = f.kind == stages::StageKind::Fossil ? 3 : name.rfind("easy", 0) == 0 ? 0
                                                              : name.rfind("normal", 0) == 0 ? 1 : 2;
        sections[i].files.push_back(f);
    }
    cairo_surface_t* gallery = cairo_image_surface_create_from_png((shots / "Fossil_select.png").c_str());
    const bool haveGallery = cairo_surface_status(gallery) == CAIRO_STATUS_SUCCESS;
    // Without a gallery picture both sizes are 0, so the page keeps room for its heading alone.
    const int galleryW = haveGallery ? cairo_image_surface_get_width(gallery) : 0;
    const int galleryH = haveGallery ? cairo_image_surface_get_height(gallery) : 0;

    int height = kMargin;
    // The page must be sized before drawing, so this sum has to match the steps y takes below. The
    // row count rounds up: 21 stages give (21 + 9) / 10 = 3 rows, 1410 pixels.
    for (const auto& s : sections) height += kTitleH + static_cast<int>((s.files.size() + kColumns - 1) / kColumns) * kCellH;
    height += kTitleH + galleryH + kMargin;
    const int width = std::max(kMargin * 2 + kColumns * kCellW, galleryW / 2 + 2 * kMargin);
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(page);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    double y = kMargin;
    for (const auto& s : sections) {
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.3);
        text(cr, s.title + "  (" + std::to_string(s.files.size()) + " stages; red dashes: the 16:9 danger line)",
             kMargin, y + 32, 24, true);
        y += kTitleH;
        // Cells fill from left to right, then down: index 13 falls in column 3 of row 1, at x = 20
        // + 3 * 205 = 635.
        for (size_t i = 0; i < s.files.size(); ++i)
            thumb(cr, shots, assets, s.files[i], kMargin + static_cast<double>(i % kColumns) * kCellW,
                  y + static_cast<double>(i / kColumns) * kCellH);
        y += static_cast<double>((s.files.size() + kColumns - 1) / kColumns) * kCellH;
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.3);
    text(cr, "Fossil/Fossil_select.tmx: the gallery strip, fragments in stage order (two halves)", kMargin, y + 32, 24, true);
    y += kTitleH;
    if (haveGallery) {
        cairo_set_source_rgb(cr, 0.55, 0.45, 0.35);
        cairo_rectangle(cr, kMargin, y, galleryW / 2.0, galleryH / 2.0);
        cairo_fill(cr);
        // The source is placed at full size and the rectangle limits what is painted, here to the
        // left half of the strip's width.
        cairo_set_source_surface(cr, gallery, kMargin, y);
        cairo_rectangle(cr, kMargin, y, galleryW / 2.0, galleryH / 2.0);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.55, 0.45, 0.35);
        cairo_rectangle(cr, kMargin, y + galleryH / 2.0, galleryW / 2.0, galleryH / 2.0);
        cairo_fill(cr);
        // Shifting the source left by half its width brings the right half to the margin: for a
        // strip 4000 wide, picture column 2000 lands at x = 20.
        cairo_set_source_surface(cr, gallery, kMargin - galleryW / 2.0, y + galleryH / 2.0);
        cairo_rectangle(cr, kMargin, y + galleryH / 2.0, galleryW / 2.0, galleryH / 2.0);
        cairo_fill(cr);
    }
    cairo_surface_destroy(gallery);
    cairo_destroy(cr);
    // The result is kept in a flag because the page is released before it is tested. An error
    // state of the page surface also ends up here as a failed write.
    const bool ok = cairo_surface_write_to_png(page, argv[3]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(page);
    if (!ok) {
        std::fprintf(stderr, "pellomar_stage_sheet: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("stage sheet: %s (%d x %d)\n", argv[3], width, height);
    return 0;
}
