/*
 * Turns hand-written stage texts into Tiled .tmx maps and adds one gallery map of the fossil
 * pieces. writeAllMaps loads the tileset first, since every picture is resolved to a tile through
 * it, then parses each text listed by stageFiles, has stageMap check it and lay it out, and writes
 * the result. Positions are worked out in board points with y counted upwards, and become Tiled
 * pixels with y counted downwards only when an object is filled in. Failures travel up as a false
 * return plus an error text, and the first one ends the run.
 */
#include "StageMaps.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace stages {
namespace fs = std::filesystem;
namespace {

// A number as Tiled writes it (six significant digits), from a value kept to hundredths of a pixel.
std::string number(double value) {
    // Rounding can leave a negative zero, which would print as "-0"; the comparison below replaces
    // it with plain 0. So -0.001 gives "0" and 1234.567 gives "1234.57".
    const double rounded = std::round(value * 100.0) / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", rounded == 0.0 ? 0.0 : rounded);
    return text;
}

// Quotes need escaping only inside an attribute, where a bare one would end the value.
std::string escaped(const std::string& text, bool attribute) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += attribute ? "&quot;" : "\""; break;
            default: out.push_back(c);
        }
    }
    return out;
}

struct Property {
    std::string type;  // empty for a string
    std::string value;
};
using Properties = std::map<std::string, Property>;  // Tiled lists them by name

// Writes nothing for an empty set, so callers need no check of their own. Line breaks go into
// element content because XML parsers turn a literal line break in an attribute into a space.
void writeProperties(std::ostringstream& out, const Properties& properties, int depth) {
    if (properties.empty()) return;
    const std::string pad(static_cast<size_t>(depth), ' ');
    out << pad << "<properties>\n";
    for (const auto& [name, p] : properties) {
        out << pad << " <property name=\"" << escaped(name, true) << "\"";
        if (!p.type.empty()) out << " type=\"" << p.type << "\"";
        if (p.value.find('\n') != std::string::npos)  // a multi-line text is the element's content
            out << ">" << escaped(p.value, false) << "</property>\n";
        else
            out << " value=\"" << escaped(p.value, true) << "\"/>\n";
    }
    out << pad << "</properties>\n";
}

// Position and size are in Tiled pixels, with y growing downwards. For an object with a gid, Tiled
// takes x and y as the lower left corner.
struct MapObject {
    int gid = 0;  // 0 for a rectangle
    double x = 0, y = 0, width = 0, height = 0;
    Properties properties;
};

struct ObjectGroup {
    std::string name;
    std::vector<MapObject> objects;
};

// Layers and objects are numbered from 1 in the order given, and object ids run on across groups.
// The header's next ids are therefore the counts plus one, which is why the objects are counted
// before anything is written.
std::string mapXml(int width, int height, const Properties& properties, const std::vector<ObjectGroup>& groups) {
    int objectCount = 0;
    for (const auto& g : groups) objectCount += static_cast<int>(g.objects.size());
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << width << "\" height=\"" << height << "\" tilewidth=\"74\" tileheight=\"74\" infinite=\"0\" nextlayerid=\""
        << groups.size() + 1 << "\" nextobjectid=\"" << objectCount + 1 << "\">\n";
    writeProperties(out, properties, 1);
    out << " <tileset firstgid=\"1\" source=\"stage_tiles.tsx\"/>\n";
    int groupId = 0, objectId = 0;
    for (const auto& g : groups) {
        out << " <objectgroup id=\"" << ++groupId << "\" name=\"" << escaped(g.name, true) << "\">\n";
        for (const auto& o : g.objects) {
            out << "  <object id=\"" << ++objectId << "\"";
            if (o.gid != 0) out << " gid=\"" << o.gid << "\"";
            out << " x=\"" << number(o.x) << "\" y=\"" << number(o.y) << "\" width=\"" << number(o.width)
                << "\" height=\"" << number(o.height) << "\"";
            if (o.properties.empty()) {
                out << "/>\n";
            } else {
                out << ">\n";
                writeProperties(out, o.properties, 3);
                out << "  </object>\n";
            }
        }
        out << " </objectgroup>\n";
    }
    out << "</map>\n";
    return out.str();
}

// Holder codes the boards know; anything else would silently turn into red, so the generator refuses it.
const std::set<std::string>& holderCodes() {
    static const std::set<std::string> codes = {"green",        "red",  "blue",  "yellow", "violet", "pink",
                                                "gray",         "orange", "black", "orange_solid", "star",
                                                "strip",        "eye",  "glass", "rainbow", "stone"};
    return codes;
}

// Items are kept as they stand, spaces included. An empty text gives no items, "1,,2" gives an
// empty one in the middle, and the trailing comma of "1,2," adds nothing.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) items.push_back(item);
    return items;
}

// A stage may go without a holder, so empty passes; otherwise each code in the comma-separated
// list has to be known.
bool checkHolder(const std::string& holder, std::string& error) {
    if (holder.empty()) return true;
    for (const auto& code : splitList(holder))
        if (!holderCodes().count(code)) {
            error = "holder: unknown code \"" + code + "\"";
            return false;
        }
    return true;
}

// The whole text must be used up, so "12a" and "12 " are refused. The range check also catches
// values strtol has clamped on overflow and keeps the cast to int exact. On failure out is left
// alone.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// An empty value counts as an absent header and yields the fallback; text that is present but
// malformed is an error.
bool intHeader(const StageText& text, const std::string& key, int fallback, int& out, std::string& error) {
    const std::string v = text.value(key);
    if (v.empty()) {
        out = fallback;
        return true;
    }
    if (!parseInt(v, out)) {
        error = key + ": not a whole number \"" + v + "\"";
        return false;
    }
    return true;
}

constexpr int kLastPoolKind = 15;  // kinds above never join the colour pool

}  // namespace

// Indexes the tiles by their "fileName" property, passing over tiles that lack one. If two tiles
// name the same picture, the later one wins. The old index is dropped only once the new file has
// parsed.
bool Tileset::load(const std::string& tsxPath, std::string& error) {
    pugi::xml_document doc;
    if (!doc.load_file(tsxPath.c_str())) {
        error = tsxPath + ": cannot read the tileset";
        return false;
    }
    idOfPicture.clear();
    for (pugi::xml_node tile : doc.child("tileset").children("tile"))
        for (pugi::xml_node p : tile.child("properties").children("property"))
            if (std::string(p.attribute("name").value()) == "fileName")
                idOfPicture[p.attribute("value").value()] = tile.attribute("id").as_int();
    if (idOfPicture.empty()) {
        error = tsxPath + ": no tile names a picture";
        return false;
    }
    return true;
}

// Maps declare the tileset with firstgid 1, so tile id 0 becomes gid 1, and 0 stays free to mean
// that the picture has no tile.
int Tileset::gidOf(const std::string& picture) const {
    auto it = idOfPicture.find(picture);
    return it == idOfPicture.end() ? 0 : it->second + 1;
}

float Grid::offsetShift() { return std::trunc(std::trunc(kCellWidth) / kContentScale); }

float Grid::centreX(int column, bool offset) const {
    return leftEdge() + (offset ? offsetShift() : 0.f) + (static_cast<float>(column) + 0.5f) * kCellWidth;
}

// Validates the headers, places the eggs row by row, then adds the "Top" rectangle with the
// stage's settings and, for a fossil stage, the fragment. The map is assigned only at the very
// end, so a failed call leaves the caller's string untouched.
bool stageMap(const StageText& text, StageKind kind, int stage, const Tileset& tiles, std::string& map,
              std::string& error) {
    const bool fossil = kind == StageKind::Fossil;
    Grid grid;
    int topRow = 0, stepFall = 0;
    if (!intHeader(text, "columns", 10, grid.columns, error) || !intHeader(text, "top", fossil ? 17 : 15, topRow, error) ||
        !intHeader(text, "stepFall", 0, stepFall, error))
        return false;
    if (grid.columns < 4 || grid.columns > 10) {
        error = "columns: a map is 4 to 10 tiles wide";
        return false;
    }
    const std::string holder = text.value("holder");
    if (!checkHolder(holder, error)) return false;
    const std::string caption = text.value("caption");
    if (caption.empty()) {
        error = "caption: every stage names the caption it pictures";
        return false;
    }

    // Fossil eggs other than the fossil egg take a kind from "balls" when the board loads them; the map
    // carries one such draw, seeded by the stage, so the editor shows the mix the stage plays with.
    std::vector<int> balls;
    // Repeats are kept on purpose of weighting: "0,0,1" makes kind 0 twice as likely as kind 1,
    // and BallNumbers then says 3.
    if (fossil) {
        for (const auto& item : splitList(text.value("balls"))) {
            int k = 0;
            if (!parseInt(item, k) || k < 0 || k > kLastPoolKind) {
                error = "balls: \"" + item + "\" is not a kind from 0 to 15";
                return false;
            }
            balls.push_back(k);
        }
        if (balls.empty()) {
            error = "balls: a fossil stage lists the kinds its eggs are dealt";
            return false;
        }
    }
    // One number is drawn per '*' in reading order, so adding or moving a '*' can change the eggs
    // after it. The standard fixes this engine's sequence, and the plain modulo avoids a
    // distribution, whose results may differ between libraries.
    std::minstd_rand draw(static_cast<unsigned>(stage) * 7919u + 17u);

    ObjectGroup eggs{"Balls", {}};
    std::vector<int> poolKinds;
    int anchors = 0;
    double anchorX = 0, anchorY = 0;
    const float mapHeight = grid.mapHeight();
    for (size_t r = 0; r < text.rows.size(); ++r) {
        const StageRow& row = text.rows[r];
        // The first text row is the highest; with top at 15, the third row lands on board row 13.
        const int boardRow = topRow - static_cast<int>(r);
        // An offset row is shifted sideways and holds one cell less: 9 in a map 10 wide.
        const int cellsInRow = grid.columns - (row.offset ? 1 : 0);
        if (static_cast<int>(row.cells.size()) > cellsInRow) {
            error = "row " + std::to_string(r + 1) + " holds " + std::to_string(row.cells.size()) + " cells, " +
                    (row.offset ? "an offset" : "a") + " row at most " + std::to_string(cellsInRow);
            return false;
        }
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const char code = row.cells[c];
            if (code == '.') continue;
            std::string picture;
            if (code == '*' && fossil) {
                const int k = balls[static_cast<size_t>(draw() % balls.size())];
                // The index runs from picture to id, so the reverse lookup is a scan. A kind
                // without a tile leaves the picture empty and is refused below.
                for (const auto& [name, id] : tiles.idOfPicture)
                    if (id == k) picture = name;
            } else {
                picture = pictureOfCode(code);
            }
            if (picture.empty() || (code == 'X' && !fossil)) {
                error = "row " + std::to_string(r + 1) + ": no egg has the code '" + std::string(1, code) + "' here";
                return false;
            }
            const int gid = tiles.gidOf(picture);
            if (gid == 0) {
                error = picture + " has no tile in the tileset";
                return false;
            }
            // Relies on tile ids matching kind numbers. Each kind joins the pool once, in order of
            // first appearance, and kinds above 15 are placed on the map without joining.
            const int k = gid - 1;  // the tileset lists the egg kinds in kind order
            if (k <= kLastPoolKind && std::find(poolKinds.begin(), poolKinds.end(), k) == poolKinds.end())
                poolKinds.push_back(k);
            MapObject egg;
            egg.gid = gid;
            const double centreX = grid.centreX(static_cast<int>(c), row.offset);
            const double centreY = Grid::centreY(boardRow);
            egg.x = (centreX - Grid::kCornerToCentreX) * Grid::kContentScale;
            // Steps from the egg's centre to its lower corner, then subtracts from the map height
            // to count from the top edge as Tiled does.
            egg.y = (mapHeight - (centreY - Grid::kCornerToCentreY)) * Grid::kContentScale;
            egg.width = egg.height = Grid::kTilePixels;
            if (row.offset) egg.properties["addition"] = {"bool", "true"};
            if (code == 'X') {
                egg.properties["anchor"] = {"bool", "true"};
                ++anchors;
                anchorX = centreX;
                anchorY = centreY;
            }
            eggs.objects.push_back(std::move(egg));
        }
    }
    // The fragment is positioned from the single anchor recorded above, so none or several would
    // leave its place undefined.
    if (fossil && anchors != 1) {
        error = "a fossil stage has one fossil egg, 'X', the fragment's anchor (found " + std::to_string(anchors) + ")";
        return false;
    }
    if (!fossil && poolKinds.empty()) {
        error = "a puzzle stage needs eggs that can break";
        return false;
    }

    MapObject top;
    top.width = grid.mapWidth() * Grid::kContentScale;
    top.height = Grid::kTilePixels;
    // A fossil stage publishes its dealt list as written, repeats included; a puzzle stage
    // publishes the kinds found on its map.
    const std::vector<int>& kinds = fossil ? balls : poolKinds;
    std::string list;
    for (int k : kinds) list += (list.empty() ? "" : ",") + std::to_string(k);
    top.properties["BallNumbers"] = {"int", std::to_string(kinds.size())};
    top.properties["balls"] = {"", list};
    if (!holder.empty()) top.properties["holder"] = {"", holder};
    if (stepFall != 0) top.properties["stepFall"] = {"int", std::to_string(stepFall)};
    top.properties["y"] = {"float", number(Grid::centreY(topRow))};
    // front() needs at least one row. The checks above ensure it, since both an anchor and a pool
    // kind can only come from a row's cells.
    if (text.rows.front().offset) top.properties["addition"] = {"bool", "true"};

    std::vector<ObjectGroup> groups = {{"Top", {top}}, eggs};
    if (fossil) {
        // The fragment is drawn over its anchor: the board puts it at (x + 0.5 w, y + 1.5 h - 18.5) with w, h its
        // box at scale 2 (a 64-pixel piece: 64 points), so the object's corner sits that far from the anchor.
        constexpr double kFragmentBox = 64.0;
        char name[32];
        // Three stages share a fossil, one piece each: stage 1 gives fossil_01_1, stage 4
        // fossil_02_1 and stage 45 fossil_15_3.
        std::snprintf(name, sizeof name, "fossil_%02d_%d.png", (stage - 1) / 3 + 1, (stage - 1) % 3 + 1);
        MapObject fragment;
        fragment.gid = tiles.gidOf(name);
        if (fragment.gid == 0) {
            error = std::string(name) + " has no tile in the tileset";
            return false;
        }
        // Solves the board's formula for the corner. An anchor at (160, 300) gives (128, 222.5),
        // and the board gets back 128 + 32 = 160 and 222.5 + 96 - 18.5 = 300.
        const double x = anchorX - 0.5 * kFragmentBox, y = anchorY - 1.5 * kFragmentBox + 18.5;
        fragment.x = x * Grid::kContentScale;
        fragment.y = (mapHeight - y) * Grid::kContentScale;
        fragment.width = fragment.height = 2 * Grid::kTilePixels;  // about its size on the board
        groups.push_back({"Fossil", {fragment}});
    }
    map = mapXml(grid.columns, Grid::kMapRows, {{"caption", {"", caption}}}, groups);
    return true;
}

// Lays out 15 fossils of three pieces from left to right, with the row centred in the map's width.
std::string galleryMap(const Tileset& tiles) {
    // The strip scrolls inside a frame 455 points tall; the gallery puts a fragment's centre at
    // (x + 32, y - 24) for a 64-point fragment, so every piece is centred on the strip's middle height.
    constexpr int kColumns = 82, kRows = 13;
    constexpr double kStripHeight = 455.0, kPieceStep = 50.0, kFossilPitch = 200.0;
    const double mapWidth = kColumns * Grid::kTilePixels / Grid::kContentScale;
    const double mapHeight = kRows * Grid::kTilePixels / Grid::kContentScale;
    // Distance from the first piece's centre to the last one's: 14 pitches of 200 plus 2 steps of
    // 50, or 2900 points.
    const double stripWidth = 14 * kFossilPitch + 2 * kPieceStep;
    const double firstCentre = (mapWidth - stripWidth) * 0.5;
    ObjectGroup group{"Fossil", {}};
    for (int f = 0; f < 15; ++f)
        for (int k = 0; k < 3; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "fossil_%02d_%d.png", f + 1, k + 1);
            MapObject piece;
            piece.gid = tiles.gidOf(name);
            const double centreX = firstCentre + f * kFossilPitch + k * kPieceStep;
            const double centreY = kStripHeight * 0.5;
            piece.x = (centreX - 32.0) * Grid::kContentScale;
            piece.y = (mapHeight - (centreY + 24.0)) * Grid::kContentScale;
            piece.width = piece.height = 2 * Grid::kTilePixels;
            group.objects.push_back(piece);
        }
    return mapXml(kColumns, kRows, {}, {group});
}

// Pairs each text with its map: 63 puzzles and 45 fossil stages. Numbering restarts at 1 for each
// puzzle difficulty. For fossils the number also picks the fragment and seeds the egg draw, so
// renumbering a stage changes its content.
std::vector<StageFile> stageFiles() {
    std::vector<StageFile> files;
    const struct {
        const char* prefix;
        int count;
    } puzzles[] = {{"easy_", 30}, {"normal_", 21}, {"hard_", 12}};
    char text[64], map[64];
    for (const auto& p : puzzles)
        for (int s = 1; s <= p.count; ++s) {
            std::snprintf(text, sizeof text, "puzzle/%s%02d.txt", p.prefix, s);
            std::snprintf(map, sizeof map, "data/%sstage_%02d.tmx", p.prefix, s);
            files.push_back({text, map, StageKind::Puzzle, s});
        }
    for (int s = 1; s <= 45; ++s) {
        std::snprintf(text, sizeof text, "fossil/fossil_%02d.txt", s);
        std::snprintf(map, sizeof map, "data/Fossil/Fosil_stage_%02d.tmx", s);
        files.push_back({text, map, StageKind::Fossil, s});
    }
    return files;
}

// Stops at the first failure, leaving maps already written in place. The gallery comes last, so it
// is written only after all stages have succeeded.
bool writeAllMaps(const std::string& textRoot, const std::string& assetRoot, const std::string& outRoot,
                  std::string& error) {
    Tileset tiles;
    if (!tiles.load((fs::path(assetRoot) / "data" / "stage_tiles.tsx").string(), error)) return false;
    auto write = [&](const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << content;
        if (!out) error = path.string() + ": cannot write";
        return static_cast<bool>(out);
    };
    for (const StageFile& f : stageFiles()) {
        const fs::path textPath = fs::path(textRoot) / f.text;
        std::ifstream in(textPath, std::ios::binary);
        if (!in) {
            error = textPath.string() + ": missing";
            return false;
        }
        std::stringstream content;
        content << in.rdbuf();
        StageText text;
        // The reason is collected separately so that the text file's path can be put in front of
        // it.
        std::string map, why;
        if (!parseStageText(content.str(), text, why) || !stageMap(text, f.kind, f.stage, tiles, map, why)) {
            error = textPath.string() + ": " + why;
            return false;
        }
        if (!write(fs::path(outRoot) / f.map, map)) return false;
    }
    return write(fs::path(outRoot) / kGalleryMap, galleryMap(tiles));
}

}  // namespace stages
