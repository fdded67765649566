/*
 * Turns a stage drawn as rows of letters into a Tiled map file that the game can load. stageTmx
 * works out each egg's place in points, converts it to map pixels and writes the Top, Balls and,
 * when asked for, Fossil groups; writeStage puts the text on disk.
 */
#include "modes/support/StageMaps.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/BoardFixture.h"

namespace {
// Map pixels are twice the points used for placing: a tile of 74 is 37 points, and the map of 10 ×
// 18 tiles is 370 × 666 points.
constexpr float kTilePixels = 74.f;
constexpr int kMapColumns = 10;
constexpr int kMapRows = 18;
constexpr float kCsf = 2.f;
// The game's egg centre from an object's corner (half a tile across, a tile up) and an offset row's shift.
constexpr float kCentreX = 18.5f;
constexpr float kCentreY = 37.f;

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}
}  // namespace

std::string stageTilesetFolder() { return std::string(PELLOMAR_SOURCE_DIR) + "/assets/data"; }

std::string stageTmx(const StageSketch& stage) {
    const float mapWidth = kMapColumns * kTilePixels / kCsf;
    const float mapHeight = kMapRows * kTilePixels / kCsf;
    // Centres the map in the layer: a layerWidth of 375 leaves (375 − 370) / 2 = 2.5 points on the
    // left.
    const float leftEdge = (stage.layerWidth - mapWidth) * 0.5f;
    // Cuts twice, as StageTestLayer::offsetOf does, so the two must change together: a width of
    // 36.8 becomes 36, then 18; 37.5 becomes 37, 18.5, then 18.
    const float offset = std::trunc(std::trunc(stage.cell.width) / kCsf);
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << kMapColumns << "\" height=\"" << kMapRows << "\" tilewidth=\"74\" tileheight=\"74\" infinite=\"0\">\n"
        << " <tileset firstgid=\"1\" source=\"" << stageTilesetFolder() << "/stage_tiles.tsx\"/>\n"
        // One tile that names no picture.
        << " <tileset firstgid=\"64\" name=\"plain\" tilewidth=\"74\" tileheight=\"74\" tilecount=\"1\" columns=\"1\">\n"
        << "  <image source=\"stage_tiles.png\" width=\"74\" height=\"74\"/>\n </tileset>\n"
        << " <objectgroup id=\"1\" name=\"Top\">\n  <object id=\"1\" x=\"0\" y=\"0\" width=\"740\" height=\"74\">\n"
        << "   <properties>\n";
    // Optional properties are left out altogether when unset, so a test can also cover a stage
    // that lacks them.
    if (stage.topAddition) out << "    <property name=\"addition\" value=\"1\"/>\n";
    if (!stage.holder.empty()) out << "    <property name=\"holder\" value=\"" << stage.holder << "\"/>\n";
    if (stage.stepFall != 0) out << "    <property name=\"stepFall\" type=\"int\" value=\"" << stage.stepFall << "\"/>\n";
    if (!stage.balls.empty()) out << "    <property name=\"balls\" value=\"" << stage.balls << "\"/>\n";
    out << "    <property name=\"y\" type=\"float\" value=\"0\"/>\n   </properties>\n  </object>\n </objectgroup>\n"
        << " <objectgroup id=\"2\" name=\"Balls\">\n";
    // Id 1 belongs to the object in the Top group.
    int id = 2;
    int row = stage.topRow;
    std::string anchorCorner;
    for (const std::string& line : stage.rows) {
        // A space at the start of a line marks an offset row. Spaces take no column but '.' does:
        // " X.X" puts eggs in columns 0 and 2 of an offset row.
        const bool offsetRow = !line.empty() && line[0] == ' ';
        const float addition = offsetRow ? offset : 0.f;
        int column = 0;
        for (char c : line) {
            if (c == ' ') continue;
            if (c != '.') {
                // The shared tileset's tile id is the kind; gid 64 is the plain tile (no properties).
                unsigned gid = 0;
                // The tileset starts at gid 1, so a kind's gid is the kind plus one. '0' keeps gid
                // 0, and '@' is written as an 'X' egg that also carries the anchor property.
                if (c == '?') {
                    gid = 64;
                } else if (c == '@') {
                    gid = static_cast<unsigned>(BoardFixture::kindOfLetter('X')) + 1;
                } else if (c != '0') {
                    gid = static_cast<unsigned>(BoardFixture::kindOfLetter(c)) + 1;
                }
                // The highest bit of a gid is Tiled's horizontal flip flag. Gid 0 is left alone
                // because it stands for no tile.
                if (stage.flipped && gid != 0) gid |= 0x80000000u;
                // With a layer of 375 and cells 36.8 wide, column 0 of a plain row gives 2.5 +
                // 18.4 − 18.5 = 2.4 points, written as 4.800.
                const float x = leftEdge + addition + (static_cast<float>(column) + 0.5f) * stage.cell.width - kCentreX;
                // Rows count upwards but map y grows downwards, hence the subtraction from
                // mapHeight: row 3 at a pitch of 33.12 gives 99.36 − 37 = 62.36, then (666 −
                // 62.36) × 2 = 1207.280.
                const float y = static_cast<float>(row) * stage.cell.height - kCentreY;
                const std::string corner = "x=\"" + number(x * kCsf) + "\" y=\"" + number((mapHeight - y) * kCsf) + "\"";
                // The fragment takes this corner later; with several '@' the last one drawn
                // counts.
                if (c == '@') anchorCorner = corner;
                out << "  <object id=\"" << id++ << "\" gid=\"" << gid << "\" " << corner << " width=\"74\" height=\"74\"";
                if (offsetRow || c == '@') {
                    out << ">\n   <properties>\n";
                    if (offsetRow) out << "    <property name=\"addition\" value=\"1\"/>\n";
                    if (c == '@') out << "    <property name=\"anchor\" value=\"1\"/>\n";
                    out << "   </properties>\n  </object>\n";
                } else {
                    out << "/>\n";
                }
            }
            ++column;
        }
        // The first line is the top row: topRow 10 with three lines fills rows 10, 9 and 8.
        --row;
    }
    out << " </objectgroup>\n";
    // Needs both a gid and an anchor. The fragment shares the anchor's corner but measures 148 ×
    // 148, two tiles each way.
    if (stage.fragmentGid != 0 && !anchorCorner.empty()) {
        out << " <objectgroup id=\"3\" name=\"Fossil\">\n  <object id=\"" << id << "\" gid=\"" << stage.fragmentGid << "\" "
            << anchorCorner << " width=\"148\" height=\"148\"/>\n </objectgroup>\n";
    }
    out << "</map>\n";
    return out.str();
}

std::string writeStage(const std::string& folder, const std::string& name, const StageSketch& stage) {
    const std::string path = folder + "/" + name;
    // The stream is a temporary, so the file is closed by the end of this statement and can be
    // loaded as soon as the function returns. An existing file is replaced; the folder must
    // already exist.
    std::ofstream(path) << stageTmx(stage);
    return path;
}
