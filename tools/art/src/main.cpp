// pellomar_art <asset root>
// Draws every sprite frame and packs the three sheets (images/main_game*.png + .plist), writes the plain pictures
// and the stage tileset (data/stage_tiles.png + .tsx, copied beside the fossil maps).
#include "Canvas.h"
#include "Frames.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Each frame sits in its packed cell with kPadding / 2 pixels on every side. Its edge pixels are copied one pixel
// outwards (extruded), so a sprite scaled with filtering never picks up a transparent seam at its border (stacked
// walls, the rope, backgrounds), and a transparent gap still parts it from its neighbours.
constexpr int kPadding = 4;
// Two neighbouring cells keep 2 px of margin each and the extrusion uses 1 of it, so 1 + 1 = 2
// clear pixels remain between sprites. It has to stay below kPadding / 2, or that gap closes.
constexpr int kExtrude = 1;
// Bounds the height search in pack(); the widths tried there are a list of their own.
constexpr int kMaxSheet = 2048;

// A frame and its place on the sheet. The recipe is borrowed from the caller's FrameList, which
// must outlive it and not grow meanwhile. x and y are the corner of the picture itself, not of its
// padded cell.
struct Placed {
    const art::FrameRecipe* recipe;
    int x = 0, y = 0;
};

// Writes the positions into frames when everything fits; a failed try returns before that and
// leaves the earlier positions standing.
bool tryPack(std::vector<Placed>& frames, int width, int height) {
    std::vector<stbrp_rect> rects(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The id is the index into frames, so each position finds its frame again whatever order
        // the rects are in.
        rects[i].id = static_cast<int>(i);
        rects[i].w = frames[i].recipe->width + kPadding;
        rects[i].h = frames[i].recipe->height + kPadding;
    }
    // One node per pixel of width lets the packer work with exact widths, without rounding them
    // up.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_context ctx;
    stbrp_init_target(&ctx, width, height, nodes.data(), static_cast<int>(nodes.size()));
    if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) return false;
    for (const auto& r : rects) {
        // Steps over the left and top padding: a cell packed at 0 puts its picture at 2.
        frames[static_cast<std::size_t>(r.id)].x = r.x + kPadding / 2;
        frames[static_cast<std::size_t>(r.id)].y = r.y + kPadding / 2;
    }
    return true;
}

// Smallest sheet (by area) within 2048 x 2048 that holds every frame.
std::pair<int, int> pack(std::vector<Placed>& frames) {
    // Zero means that no width has held the frames yet.
    int bestW = 0, bestH = 0;
    for (int width : {512, 1024, 2048}) {
        int lo = 1, hi = kMaxSheet;
        // A width that fails at full height is out. Passing here also makes hi a height known to
        // fit, which the halving below starts from.
        if (!tryPack(frames, width, hi)) continue;
        // Narrows down to the smallest fitting height, taking it that a height which fits goes on
        // fitting when raised.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (tryPack(frames, width, mid)) hi = mid; else lo = mid + 1;
        }
        // Rounds up to a multiple of 4: 1021 becomes 1024, and 2048 stays 2048, so the limit is
        // kept.
        const int height = (lo + 3) / 4 * 4;
        // The strict comparison keeps the narrower sheet when two areas are equal.
        if (bestW == 0 || width * height < bestW * bestH) bestW = width, bestH = height;
    }
    // The positions in frames come from whichever try last succeeded, perhaps at another width or
    // height, so the chosen size is packed once more.
    if (bestW == 0 || !tryPack(frames, bestW, bestH)) {
        std::fprintf(stderr, "pellomar_art: frames do not fit a %dx%d sheet\n", kMaxSheet, kMaxSheet);
        std::exit(1);
    }
    return {bestW, bestH};
}

// Runs a painter on a fresh, fully transparent surface with its origin at the top left. The caller
// owns the result and must destroy it.
cairo_surface_t* render(const art::Painter& paint, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    paint(cr, w, h);
    cairo_destroy(cr);
    return s;
}

// Creates the folders on the way and ends the program with code 1 if the picture cannot be
// written.
void writePng(cairo_surface_t* s, const fs::path& path) {
    fs::create_directories(path.parent_path());
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "pellomar_art: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// Gives the nested form {{x,y},{w,h}}, which the contact sheet's readFrameList() takes apart into
// four numbers again.
std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) + "}}";
}

// Sorts pointers by name, so the list does not depend on recipe order and frames stays as it was.
// The folder must exist already: buildSheet() writes the PNG first, and that creates it.
void writeFrameList(const fs::path& path, const std::string& texture, const std::vector<Placed>& frames, int w, int h) {
    std::vector<const Placed*> sorted;
    for (const auto& f : frames) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->recipe->name < b->recipe->name; });
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (const Placed* p : sorted) {
        const int fw = p->recipe->width, fh = p->recipe->height;
        // Frames are packed untrimmed and upright, hence the zero offset, no rotation and a source
        // rectangle covering the whole frame.
        out << "\t\t<key>" << p->recipe->name << "</key>\n\t\t<dict>\n"
            << "\t\t\t<key>frame</key>\n\t\t\t<string>" << rect(p->x, p->y, fw, fh) << "</string>\n"
            << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
            << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
            << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>" << rect(0, 0, fw, fh) << "</string>\n"
            << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << fw << "," << fh << "}</string>\n"
            << "\t\t</dict>\n";
    }
    out << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
        << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
        << "\t\t<key>realTextureFileName</key>\n\t\t<string>" << texture << "</string>\n"
        << "\t\t<key>size</key>\n\t\t<string>{" << w << "," << h << "}</string>\n"
        << "\t\t<key>textureFileName</key>\n\t\t<string>" << texture << "</string>\n"
        << "\t</dict>\n</dict>\n</plist>\n";
}

void buildSheet(const fs::path& root, const std::string& sheet, const art::FrameList& all) {
    std::vector<Placed> frames;
    long area = 0;
    for (const auto& f : all)
        if (f.sheet == sheet) {
            frames.push_back({&f});
            // Counts the bare pictures without padding, for the fill figure printed at the end.
            area += long(f.width) * f.height;
        }
    const auto [w, h] = pack(frames);
    cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(atlas);
    for (const auto& p : frames) {
        cairo_surface_t* s = render(p.recipe->paint, p.recipe->width, p.recipe->height);
        cairo_pattern_t* picture = cairo_pattern_create_for_surface(s);
        // Reading outside the picture repeats its nearest edge pixel, which is what fills the
        // extruded ring; the nearest filter copies pixels unblended.
        cairo_pattern_set_extend(picture, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(picture, CAIRO_FILTER_NEAREST);
        cairo_matrix_t at;
        // A pattern matrix maps sheet to picture, hence the minus signs: sheet point (p.x, p.y)
        // reads picture point (0, 0).
        cairo_matrix_init_translate(&at, -p.x, -p.y);
        cairo_pattern_set_matrix(picture, &at);
        cairo_set_source(cr, picture);
        // One pixel more on each side: a 40 x 40 frame fills 42 x 42.
        cairo_rectangle(cr, p.x - kExtrude, p.y - kExtrude, p.recipe->width + 2 * kExtrude, p.recipe->height + 2 * kExtrude);
        cairo_fill(cr);
        cairo_pattern_destroy(picture);
        cairo_surface_destroy(s);
    }
    cairo_destroy(cr);
    writePng(atlas, root / "images" / (sheet + ".png"));
    cairo_surface_destroy(atlas);
    writeFrameList(root / "images" / (sheet + ".plist"), sheet + ".png", frames, w, h);
    std::printf("%-11s %3zu frames  %4d x %4d  fill %.0f %%\n", sheet.c_str(), frames.size(), w, h, 100.0 * area / (double(w) * h));
}

// Tiles for the stage editor: ids 0..17 are the egg kinds in kind order, 18..62 the fossil pieces in stage order.
void buildTileset(const fs::path& root) {
    constexpr int kTile = 74, kColumns = 9;
    // The index in this list becomes the tile id, so its order must hold for maps that store ids.
    std::vector<std::string> names = art::ballNamesInKindOrder();
    for (int f = 1; f <= 15; ++f)
        for (int k = 1; k <= 3; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "fossil_%02d_%d.png", f, k);
            names.push_back(name);
        }
    // With 18 eggs and 45 pieces this is 63 tiles in (63 + 8) / 9 = 7 rows, a picture of 666 x
    // 518.
    const int count = static_cast<int>(names.size()), rows = (count + kColumns - 1) / kColumns;
    const int w = kColumns * kTile, h = rows * kTile;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    art::FrameList fossils;
    art::addFossilFrames(fossils);
    std::map<std::string, const art::FrameRecipe*> byName;
    // Points into fossils, which must not grow from here on.
    for (const auto& f : fossils) byName[f.name] = &f;
    for (int i = 0; i < count; ++i) {
        // Whole-number division picks the row: id 20 is column 2, row 2, at (148, 148).
        const double x = (i % kColumns) * kTile, y = (i / kColumns) * kTile;
        // Must equal the number of egg names; an egg past it would be looked up among the fossils,
        // where at() throws.
        if (i < 18) {
            art::paintEgg(cr, names[static_cast<std::size_t>(i)], x + kTile / 2.0, y + kTile / 2.0, 64, 69);
        } else {
            const auto* recipe = byName.at(names[static_cast<std::size_t>(i)]);
            cairo_surface_t* piece = render(recipe->paint, recipe->width, recipe->height);
            cairo_set_source_surface(cr, piece, x + (kTile - recipe->width) / 2.0, y + (kTile - recipe->height) / 2.0);
            cairo_paint(cr);
            // The context keeps its own reference to the piece, so ours can go at once.
            cairo_surface_destroy(piece);
        }
    }
    cairo_destroy(cr);
    std::ostringstream tsx;
    tsx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"stage_tiles\" tilewidth=\"" << kTile
        << "\" tileheight=\"" << kTile << "\" tilecount=\"" << count << "\" columns=\"" << kColumns << "\">\n"
        << " <image source=\"stage_tiles.png\" width=\"" << w << "\" height=\"" << h << "\"/>\n";
    for (int i = 0; i < count; ++i)
        tsx << " <tile id=\"" << i << "\">\n  <properties>\n   <property name=\"fileName\" value=\""
            << names[static_cast<std::size_t>(i)] << "\"/>\n  </properties>\n </tile>\n";
    tsx << "</tileset>\n";
    // The tileset names its image without a folder, so the PNG has to lie beside each copy.
    for (const fs::path& dir : {root / "data", root / "data" / "Fossil"}) {
        writePng(s, dir / "stage_tiles.png");
        std::ofstream(dir / "stage_tiles.tsx") << tsx.str();
    }
    cairo_surface_destroy(s);
    std::printf("stage_tiles %d tiles  %d x %d\n", count, w, h);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pellomar_art <asset root>\n");
        return 2;
    }
    const fs::path root = argv[1];
    art::FrameList frames;
    art::addEggFrames(frames);
    art::addEffectFrames(frames);
    art::addCharacterFrames(frames);
    art::addBoardFrames(frames);
    art::addMenuFrames(frames);
    art::addFossilFrames(frames);
    // Names must be unique across all three sheets together, and this is checked before anything
    // is written.
    std::set<std::string> seen;
    for (const auto& f : frames)
        if (!seen.insert(f.name).second) {
            std::fprintf(stderr, "pellomar_art: frame %s is made twice\n", f.name.c_str());
            return 1;
        }
    // A frame is packed if its recipe's sheet is one of these names.
    for (const char* sheet : {"main_game", "main_game1", "main_game2"}) buildSheet(root, sheet, frames);
    for (const auto& p : art::plainPictures()) {
        cairo_surface_t* s = render(p.paint, p.width, p.height);
        writePng(s, root / p.path);
        cairo_surface_destroy(s);
    }
    buildTileset(root);
    return 0;
}
