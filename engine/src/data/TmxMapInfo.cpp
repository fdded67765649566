/*
 * Builds a TmxMapInfo from TMX XML and answers lookups on the result. The create functions make an
 * empty map and run a TmxParser over it, which reads the map's sizes, then the tilesets, then
 * layers and object groups, each step relying on what the earlier ones stored. Helpers below the
 * parser report bad input by throwing ParseError, which createWithXML turns into a null result and
 * an error text. Tile numbers (gids) link the parts: each tileset covers a range starting at its
 * firstGid, and layers and tile objects refer to those ranges.
 */
#include "engine/TmxMapInfo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "TmxLayerData.h"
#include "engine/FileUtils.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Tested against the map's size and again against each tile layer's own size, before tile storage
// is reserved.
constexpr size_t kMaxTilesPerLayer = size_t{1} << 24;  // 16M tiles, 64 MB of gids: far beyond any real map
// Limits recursion for both nested class properties and nested group layers. Depth starts at 0 and
// 32 still passes, so the 33rd step down fails.
constexpr int kMaxPropertyDepth = 32;

// getPropertiesForGID returns a reference, so its empty answer has to be an object that outlives
// the call.
const ValueMap kNoProperties;

// Thrown by fail() from any depth of the parser and caught in createWithXML, so the reading
// methods need no error returns of their own.
struct ParseError {
    std::string message;
};

[[noreturn]] void fail(const std::string& message) { throw ParseError{message}; }

// Succeeds only if the whole text is one number: "12px" and "" fail. strtoll sets errno on
// overflow but does not clear it on success, hence the reset before the call.
bool parseLong(const char* text, long long& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

// Needs no errno test, because overflow yields infinity and isfinite rejects that along with the
// literal texts "inf" and "nan", which strtod accepts.
bool parseDouble(const char* text, double& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

// An integer attribute; `fallback` when absent, an error when present but not an integer in [minimum, INT_MAX].
int intAttribute(const pugi::xml_node& node, const char* name, int fallback, int minimum = INT_MIN) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    long long v;
    // The range is tested while the value is still a long long, so 2147483648 is reported as an
    // error instead of being changed by the cast.
    if (!parseLong(a.value(), v) || v < minimum || v > INT_MAX)
        fail(std::string("<") + node.name() + "> has a bad " + name + " \"" + a.value() + "\"");
    return static_cast<int>(v);
}

// Presence is tested here first because intAttribute returns its fallback without a range check,
// so a missing attribute would otherwise come back as 0.
int requiredPositive(const pugi::xml_node& node, const char* name) {
    if (!node.attribute(name)) fail(std::string("<") + node.name() + "> has no " + name);
    return intAttribute(node, name, 0, 1);
}

// Only an absent attribute gives the fallback; one that is present but empty or not a finite
// number is an error.
double doubleAttribute(const pugi::xml_node& node, const char* name, double fallback) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    double v;
    if (!parseDouble(a.value(), v))
        fail(std::string("<") + node.name() + "> has a bad " + name + " \"" + a.value() + "\"");
    return v;
}

// Accepts the full unsigned 32-bit range, since a raw gid may carry flip flags in its high bits.
// The digits-only test refuses the signs and spaces strtoull would let through, and the limit of
// ten characters keeps the conversion from overflowing. 4294967295 passes, 4294967296 fails.
bool parseGid(const std::string& text, uint32_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10) return false;
    unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (v > 0xFFFFFFFFull) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// An absolute `name` ignores `dir`. Normalising works on the text alone without touching the disk:
// "maps" and "../tiles/a.png" give "tiles/a.png".
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || fs::path(name).is_absolute()) return fs::path(name).lexically_normal().string();
    return (fs::path(dir) / name).lexically_normal().string();
}

// A bare file name has no parent and gives an empty string, which joinPath treats as having no
// directory to prepend.
std::string parentDir(const std::string& file) { return fs::path(file).parent_path().string(); }

// Converts one <property> to a Value of its declared type, a missing type meaning string. A value
// that does not fit its type throws through `bad` rather than falling back to a default. `depth`
// counts the class properties around this one.
Value typedProperty(const pugi::xml_node& property, int depth) {
    const std::string type = property.attribute("type").as_string("string");
    const char* name = property.attribute("name").value();
    pugi::xml_attribute valueAttribute = property.attribute("value");
    // A multi-line string is the element's text instead of the value attribute.
    const char* text = valueAttribute ? valueAttribute.value() : property.child_value();
    auto bad = [&]() { fail(std::string("property \"") + name + "\" has a bad " + type + " value \"" + text + "\""); };
    if (type == "int" || type == "object") {
        long long v;
        if (!parseLong(text, v)) bad();
        // Whole numbers too large for int are kept as double instead of failing, so 3000000000
        // arrives as 3000000000.0 and callers may meet either type.
        if (v < INT_MIN || v > INT_MAX) return Value(static_cast<double>(v));
        return Value(static_cast<int>(v));
    }
    if (type == "float") {
        double v;
        if (!parseDouble(text, v)) bad();
        return Value(v);
    }
    if (type == "bool") {
        if (std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0) return Value(true);
        if (std::strcmp(text, "false") == 0 || std::strcmp(text, "0") == 0) return Value(false);
        bad();
    }
    if (type == "class") {
        // Each class member comes back through this function one level deeper, so this test is
        // what ends the recursion on extreme nesting. A class without members gives an empty map.
        if (depth > kMaxPropertyDepth) fail("properties nested too deeply");
        ValueMap members;
        for (pugi::xml_node p : property.child("properties").children("property"))
            members[p.attribute("name").value()] = typedProperty(p, depth + 1);
        return Value(std::move(members));
    }
    return Value(std::string(text));  // string, color, file and any type newer than this reader
}

// An owner without a <properties> child gives an empty map, because pugixml lets a null node be
// searched and iterated as if it were empty. If a name occurs twice, the later property wins.
ValueMap readProperties(const pugi::xml_node& owner) {
    ValueMap properties;
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        if (!p.attribute("name")) fail("a property has no name");
        properties[p.attribute("name").value()] = typedProperty(p, 0);
    }
    return properties;
}

}  // namespace

// Writes straight into the fields of the map it is given and appends to its lists, so it expects a
// freshly made map and is run once on it. When it throws, the map is left half filled and has to
// be discarded.
class TmxParser {
public:
    TmxParser(TmxMapInfo& map, std::string baseDir) : map_(map), baseDir_(std::move(baseDir)) {}

    // The order of the steps matters. Layers take their default size from the map, objects need
    // the map and tile sizes to flip their y, and gid checks search the finished, sorted tilesets.
    void parse(const std::string& xml) {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
        if (!parsed)
            fail(std::string("not well-formed XML: ") + parsed.description() + " at byte " +
                 std::to_string(parsed.offset));
        pugi::xml_node root = doc.child("map");
        if (!root) fail("no <map> element");
        map_.orientation_ = root.attribute("orientation").as_string("orthogonal");
        if (map_.orientation_ != "orthogonal") fail("only orthogonal maps are supported, not " + map_.orientation_);
        if (intAttribute(root, "infinite", 0) != 0) fail("infinite maps are not supported");
        const int width = requiredPositive(root, "width"), height = requiredPositive(root, "height");
        // The factors are widened before multiplying so that large sizes do not overflow int. A
        // map of 4096 x 4096 is exactly 2^24 tiles and still passes.
        if (static_cast<size_t>(width) * static_cast<size_t>(height) > kMaxTilesPerLayer) fail("map too large");
        map_.mapSize_ = Size(static_cast<float>(width), static_cast<float>(height));
        map_.tileSize_ = Size(static_cast<float>(requiredPositive(root, "tilewidth")),
                              static_cast<float>(requiredPositive(root, "tileheight")));
        map_.properties_ = readProperties(root);

        for (pugi::xml_node node : root.children("tileset")) readTileset(node);
        // tilesetForGID takes the last tileset whose firstGid is not above the gid, which is right
        // only in ascending order. The stable sort keeps file order among equal firstGids.
        std::stable_sort(map_.tilesets_.begin(), map_.tilesets_.end(),
                         [](const TmxTileset& a, const TmxTileset& b) { return a.firstGid < b.firstGid; });
        // Tile properties are stored under ids local to their tileset; here they are also filed
        // under the map-wide gid. With firstGid 101, local id 5 becomes gid 106. This has to
        // follow the reading of all tilesets, and if two ranges overlap the later tileset's entry
        // replaces the earlier.
        for (const TmxTileset& tileset : map_.tilesets_)
            for (const auto& [id, properties] : tileset.tileProperties)
                map_.gidProperties_[tileset.firstGid + static_cast<uint32_t>(id)] = properties;

        readLayersIn(root, 0);
    }

private:
    // Not owned; createWithXML keeps the map alive while the parser runs.
    TmxMapInfo& map_;
    // Directory that external tileset files, and the images of tilesets written inside the map,
    // are resolved against.
    std::string baseDir_;

    // --- Tilesets ----------------------------------------------------------------------------------------
    void readTileset(const pugi::xml_node& node) {
        TmxTileset tileset;
        long long firstGid;
        // A missing firstgid reads as empty text, which parseLong refuses. The upper limit keeps
        // the top four bits of a firstGid clear.
        if (!parseLong(node.attribute("firstgid").value(), firstGid) || firstGid < 1 || firstGid > 0x0FFFFFFF)
            fail("a <tileset> has no valid firstgid");
        tileset.firstGid = static_cast<uint32_t>(firstGid);

        // Must live as long as `source`, which may be a handle into this document; moving it into
        // the block below would leave that handle dangling.
        pugi::xml_document tsx;
        pugi::xml_node source = node;
        std::string imageBase = baseDir_;
        if (pugi::xml_attribute external = node.attribute("source")) {
            const std::string wanted = joinPath(baseDir_, external.value());
            const std::string path = FileUtils::getInstance()->fullPathForFilename(wanted);
            if (path.empty()) fail(std::string("tileset file \"") + external.value() + "\" not found");
            const std::string text = FileUtils::getInstance()->getStringFromFile(path);
            pugi::xml_parse_result parsed = tsx.load_buffer(text.data(), text.size());
            if (!parsed)
                fail(std::string("tileset file \"") + external.value() + "\" is not well-formed XML: " +
                     parsed.description());
            source = tsx.child("tileset");
            if (!source) fail(std::string("tileset file \"") + external.value() + "\" has no <tileset>");
            tileset.sourceFile = path;
            // Image paths in an external tileset are relative to that file, not to the map.
            imageBase = parentDir(path);
        }
        readTilesetBody(source, imageBase, tileset);
        map_.tilesets_.push_back(std::move(tileset));
    }

    // Fills in everything except firstGid and sourceFile, which readTileset has already set.
    // `imageBase` is the directory image paths start from.
    void readTilesetBody(const pugi::xml_node& node, const std::string& imageBase, TmxTileset& tileset) {
        tileset.name = node.attribute("name").value();
        tileset.tileSize = Size(static_cast<float>(requiredPositive(node, "tilewidth")),
                                static_cast<float>(requiredPositive(node, "tileheight")));
        tileset.spacing = intAttribute(node, "spacing", 0, 0);
        tileset.margin = intAttribute(node, "margin", 0, 0);
        tileset.tileCount = intAttribute(node, "tilecount", 0, 0);
        tileset.columns = intAttribute(node, "columns", 0, 0);
        if (pugi::xml_node offset = node.child("tileoffset"))
            tileset.tileOffset = Vec2(static_cast<float>(doubleAttribute(offset, "x", 0)),
                                      static_cast<float>(doubleAttribute(offset, "y", 0)));
        if (pugi::xml_node image = node.child("image")) {
            tileset.imageSource = image.attribute("source").value();
            if (!tileset.imageSource.empty()) tileset.imagePath = joinPath(imageBase, tileset.imageSource);
            tileset.imageSize = Size(static_cast<float>(intAttribute(image, "width", 0, 0)),
                                     static_cast<float>(intAttribute(image, "height", 0, 0)));
        }
        tileset.properties = readProperties(node);
        // Starts at -1 so that a tileset with no <tile> elements derives a count of 0. Ids may
        // have gaps, so the highest one is tracked rather than the number of elements.
        int highestId = -1;
        for (pugi::xml_node tile : node.children("tile")) {
            if (!tile.attribute("id")) fail("a tileset <tile> has no id");
            const int id = intAttribute(tile, "id", 0, 0);
            highestId = std::max(highestId, id);
            ValueMap properties = readProperties(tile);
            // Tiles without properties get no entry, which keeps the map-wide table built in
            // parse() down to tiles that have some.
            if (!properties.empty()) tileset.tileProperties[id] = std::move(properties);
            if (pugi::xml_node image = tile.child("image"))
                tileset.tileImagePaths[id] = joinPath(imageBase, image.attribute("source").value());
        }
        if (tileset.tileCount == 0) tileset.tileCount = deriveTileCount(tileset, highestId);
    }

    // Works out how many tiles the image holds. Spacing is added back once because the last tile
    // has no gap after it. A 256 x 128 image with 32-pixel tiles, margin 1 and spacing 2 has steps
    // of 34 and usable sizes 256 and 128, so 7 columns by 3 rows, 21 tiles. Also fills in
    // `columns` if the file gave none.
    static int deriveTileCount(TmxTileset& tileset, int highestId) {
        const float stepX = tileset.tileSize.width + static_cast<float>(tileset.spacing);
        const float stepY = tileset.tileSize.height + static_cast<float>(tileset.spacing);
        if (tileset.imageSize.width > 0 && tileset.imageSize.height > 0) {
            const float usableX = tileset.imageSize.width - 2.f * tileset.margin + tileset.spacing;
            const float usableY = tileset.imageSize.height - 2.f * tileset.margin + tileset.spacing;
            const int columns = std::max(0, static_cast<int>(usableX / stepX));
            if (tileset.columns == 0) tileset.columns = columns;
            return columns * std::max(0, static_cast<int>(usableY / stepY));
        }
        // Without an image size, the ids that were listed are the only evidence of the count.
        return highestId + 1;
    }

    // --- Layers and groups, in file order -------------------------------------------------------------
    void readLayersIn(const pugi::xml_node& parent, int depth) {
        if (depth > kMaxPropertyDepth) fail("group layers nested too deeply");
        for (pugi::xml_node node : parent.children()) {
            const char* name = node.name();
            if (std::strcmp(name, "layer") == 0) readTileLayer(node);
            else if (std::strcmp(name, "objectgroup") == 0) readObjectGroup(node);
            else if (std::strcmp(name, "group") == 0) readLayersIn(node, depth + 1);
        }
    }

    // Flip flags are masked off first, since with them set the number would lie beyond any
    // tileset. Gid 0 means an empty cell and needs no tileset.
    void checkGid(uint32_t raw, const char* where) const {
        const uint32_t gid = raw & ~kTmxFlipMask;
        if (gid != 0 && !map_.tilesetForGID(gid))
            fail(std::string(where) + " uses gid " + std::to_string(gid) + ", which is beyond every tileset");
    }

    // Reads one tile layer and appends it to the map only after its tiles have been decoded and
    // checked. Whichever encoding is used, layer.tiles ends up with exactly width * height gids.
    void readTileLayer(const pugi::xml_node& node) {
        TmxLayer layer;
        layer.name = node.attribute("name").value();
        // Width and height default to the map's own, so both must already be in map_.mapSize_.
        layer.width = intAttribute(node, "width", static_cast<int>(map_.mapSize_.width), 1);
        layer.height = intAttribute(node, "height", static_cast<int>(map_.mapSize_.height), 1);
        const size_t count = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
        if (count > kMaxTilesPerLayer) fail("layer \"" + layer.name + "\" is too large");
        layer.visible = intAttribute(node, "visible", 1) != 0;
        layer.opacity = static_cast<float>(doubleAttribute(node, "opacity", 1.0));
        layer.offset = Vec2(static_cast<float>(doubleAttribute(node, "offsetx", 0)),
                            static_cast<float>(doubleAttribute(node, "offsety", 0)));
        layer.properties = readProperties(node);

        pugi::xml_node data = node.child("data");
        if (!data) fail("layer \"" + layer.name + "\" has no <data>");
        if (data.child("chunk")) fail("layer \"" + layer.name + "\" is stored in chunks (infinite maps are not supported)");
        const std::string encoding = data.attribute("encoding").value();
        const std::string compression = data.attribute("compression").value();
        const std::string what = "layer \"" + layer.name + "\"";
        if (encoding.empty()) readXmlTiles(data, count, layer.tiles, what);
        else if (encoding == "csv") readCsv(data.child_value(), count, layer.tiles, what);
        else if (encoding == "base64") readBase64(data.child_value(), compression, count, layer.tiles, what);
        else fail(what + " has an unknown encoding \"" + encoding + "\"");
        if (!compression.empty() && encoding != "base64") fail(what + ": compression needs base64 encoding");

        // The loop variable is a reference, so this bit is cleared in the stored tile. checkGid
        // masks its own copy, so other flip flags stay in layer.tiles for whoever draws the layer.
        for (uint32_t& gid : layer.tiles) {
            gid &= ~kTmxRotatedHexagonal120;
            checkGid(gid, what.c_str());
        }
        map_.layers_.push_back(std::move(layer));
    }

    // A <tile> without a gid attribute is an empty cell and is stored as 0. The count is tested
    // before each push, so an oversized list stops at the first surplus tile.
    static void readXmlTiles(const pugi::xml_node& data, size_t count, std::vector<uint32_t>& tiles,
                             const std::string& what) {
        tiles.reserve(count);
        for (pugi::xml_node tile : data.children("tile")) {
            if (tiles.size() == count) fail(what + " has more tiles than its size");
            uint32_t gid = 0;
            pugi::xml_attribute a = tile.attribute("gid");
            if (a && !parseGid(a.value(), gid)) fail(what + " has a bad gid \"" + std::string(a.value()) + "\"");
            tiles.push_back(gid);
        }
        if (tiles.size() != count)
            fail(what + " has " + std::to_string(tiles.size()) + " tiles, its size needs " + std::to_string(count));
    }

    // Splits at commas and ignores whitespace, so rows may be broken over lines. An empty field is
    // forgiven only after the last comma: "1,2," followed by a newline gives two tiles, while
    // "1,,2" fails on its middle field.
    static void readCsv(const std::string& text, size_t count, std::vector<uint32_t>& tiles, const std::string& what) {
        tiles.reserve(count);
        size_t start = 0;
        while (start < text.size()) {
            size_t comma = text.find(',', start);
            std::string field = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // The cast is needed because isspace is undefined for negative values, which a plain
            // char can hold.
            field.erase(std::remove_if(field.begin(), field.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                        field.end());
            if (!(field.empty() && comma == std::string::npos)) {
                uint32_t gid;
                if (!parseGid(field, gid)) fail(what + " has a bad CSV entry \"" + field + "\"");
                if (tiles.size() == count) fail(what + " has more tiles than its size");
                tiles.push_back(gid);
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (tiles.size() != count)
            fail(what + " has " + std::to_string(tiles.size()) + " tiles, its size needs " + std::to_string(count));
    }

    static void readBase64(const std::string& text, const std::string& compression, size_t count,
                           std::vector<uint32_t>& tiles, const std::string& what) {
        std::vector<uint8_t> bytes;
        if (!tmx::decodeBase64(text, bytes)) fail(what + " has bad base64 data");
        // Four bytes per gid; the tile limit checked by the caller keeps this at 64 MB or less. It
        // is also the cap given to inflateExactly, so a small compressed text cannot expand
        // without bound.
        const size_t expected = count * 4;
        if (compression == "zlib" || compression == "gzip") {
            std::vector<uint8_t> inflated;
            std::string error;
            if (!tmx::inflateExactly(bytes, compression == "gzip", expected, inflated, error)) fail(what + ": " + error);
            bytes = std::move(inflated);
        } else if (compression == "zstd") {
            fail(what + " is zstd-compressed, which this game does not read; save the map with zlib or gzip");
        } else if (!compression.empty()) {
            fail(what + " has an unknown compression \"" + compression + "\"");
        }
        // Inflated data already has this size, so the test matters for uncompressed data, whose
        // length nothing has checked yet.
        if (bytes.size() != expected)
            fail(what + " has " + std::to_string(bytes.size()) + " bytes of tiles, its size needs " +
                 std::to_string(expected));
        tiles.resize(count);
        // Each byte is widened before shifting, because as a promoted int a high byte shifted by
        // 24 could overflow. The bytes 05 00 00 80 give 0x80000005.
        for (size_t i = 0; i < count; ++i)  // little-endian 32-bit gids
            tiles[i] = static_cast<uint32_t>(bytes[4 * i]) | static_cast<uint32_t>(bytes[4 * i + 1]) << 8 |
                       static_cast<uint32_t>(bytes[4 * i + 2]) << 16 | static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
    }

    // --- Objects ---------------------------------------------------------------------------------------
    void readObjectGroup(const pugi::xml_node& node) {
        TMXObjectGroup group;
        group.name_ = node.attribute("name").value();
        group.visible_ = intAttribute(node, "visible", 1) != 0;
        group.properties_ = readProperties(node);
        const double csf = map_.csf_;
        group.offset_ = Vec2(static_cast<float>(doubleAttribute(node, "offsetx", 0) / csf),
                             static_cast<float>(-doubleAttribute(node, "offsety", 0) / csf));
        for (pugi::xml_node object : node.children("object")) group.objects_.push_back(readObject(object, group.name_));
        map_.objectGroups_.push_back(std::move(group));
    }

    // Turns an <object> into a ValueMap whose lengths are in points and whose origin is the map's
    // bottom-left corner. Custom properties share that map with the built-in keys.
    Value readObject(const pugi::xml_node& node, const std::string& groupName) const {
        if (node.attribute("template")) fail("group \"" + groupName + "\": object templates are not supported");
        const double csf = map_.csf_;
        const double mapHeight = static_cast<double>(map_.mapSize_.height) * map_.tileSize_.height / csf;
        ValueMap object;
        object["id"] = Value(intAttribute(node, "id", 0));
        object["name"] = Value(std::string(node.attribute("name").value()));
        // The object's type may be stored under either attribute name; "type" wins when both are
        // present.
        const char* type = node.attribute("type") ? node.attribute("type").value() : node.attribute("class").value();
        object["type"] = Value(std::string(type));

        double width = doubleAttribute(node, "width", 0) / csf;
        double height = doubleAttribute(node, "height", 0) / csf;
        const double x = doubleAttribute(node, "x", 0) / csf;
        const double fileY = doubleAttribute(node, "y", 0) / csf;
        // Example with a map 10 tiles of 32 pixels high and scale factor 2, so mapHeight is 160:
        // an object at file y 64 has fileY 32. A shape 32 pixels high, 16 points, gets 160 - 32 -
        // 16 = 112; a tile object gets 160 - 32 = 128.
        double y;
        if (pugi::xml_attribute gidAttribute = node.attribute("gid")) {
            uint32_t gid;
            if (!parseGid(gidAttribute.value(), gid))
                fail("group \"" + groupName + "\" has an object with a bad gid \"" + gidAttribute.value() + "\"");
            checkGid(gid, ("group \"" + groupName + "\"").c_str());
            // Kept as the file's text, flip flags included, since a gid with its top bit set does
            // not fit in an int.
            object["gid"] = Value(std::string(gidAttribute.value()));
            // A tile object that gives no size of its own takes its tileset's tile size. Gid 0 has
            // no tileset and leaves the sizes as read.
            if (const TmxTileset* tileset = map_.tilesetForGID(gid)) {
                if (!node.attribute("width")) width = tileset->tileSize.width / csf;
                if (!node.attribute("height")) height = tileset->tileSize.height / csf;
            }
            y = mapHeight - fileY;  // a tile object's file position is its bottom-left corner
        } else {
            y = mapHeight - fileY - height;  // a shape's file position is its top-left corner
        }
        object["x"] = Value(x);
        object["y"] = Value(y);
        object["width"] = Value(width);
        object["height"] = Value(height);
        if (node.attribute("rotation")) object["rotation"] = Value(doubleAttribute(node, "rotation", 0));

        // emplace leaves an existing key alone, so a custom property named "x" cannot replace the
        // converted position.
        for (auto& [name, value] : readProperties(node)) object.emplace(name, std::move(value));  // keeps attributes
        return Value(std::move(object));
    }
};

// Ids run row by row from the top left, and the result is in image pixels, not points. With 7
// columns, margin 1, spacing 2 and 32-pixel tiles, id 9 is column 2, row 1, at x = 1 + 2 * 34 = 69
// and y = 35. An unknown column count is treated as 1 to avoid dividing by zero; `id` itself is
// not range-checked.
Rect TmxTileset::rectForLocalId(int id) const {
    const int cols = columns > 0 ? columns : 1;
    const float x = static_cast<float>(margin) + static_cast<float>(id % cols) * (tileSize.width + spacing);
    const float y = static_cast<float>(margin) + static_cast<float>(id / cols) * (tileSize.height + spacing);
    return Rect(x, y, tileSize.width, tileSize.height);
}

// Returns a copy of the first object with that name, or an empty map if there is none.
ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& object : objects_)
        if (valueAt(object.asValueMap(), "name").asString() == objectName) return object.asValueMap();
    return {};
}

// Finds and loads the file, then leaves the parsing to createWithXML with the file's directory as
// base. Errors get the file name in front. `error` may be null and is left untouched on success.
std::unique_ptr<TmxMapInfo> TmxMapInfo::create(const std::string& tmxFile, float contentScaleFactor,
                                               std::string* error) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(tmxFile);
    if (path.empty()) {
        if (error) *error = tmxFile + ": file not found";
        return nullptr;
    }
    std::string innerError;
    auto map = createWithXML(FileUtils::getInstance()->getStringFromFile(path), parentDir(path), contentScaleFactor,
                             &innerError);
    if (!map && error) *error = tmxFile + ": " + innerError;
    return map;
}

std::unique_ptr<TmxMapInfo> TmxMapInfo::createWithXML(const std::string& xml, const std::string& baseDir,
                                                      float contentScaleFactor, std::string* error) {
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    if (!(contentScaleFactor > 0.f)) {
        if (error) *error = "the content scale factor must be positive";
        return nullptr;
    }
    auto map = std::unique_ptr<TmxMapInfo>(new TmxMapInfo());
    // Has to be set before parsing, because object positions and group offsets are divided by it
    // as they are read.
    map->csf_ = contentScaleFactor;
    // Returning from a handler destroys the partly filled map, so callers get either a complete
    // map or null.
    try {
        TmxParser(*map, baseDir).parse(xml);
    } catch (const ParseError& e) {
        if (error) *error = e.message;
        return nullptr;
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory";
        return nullptr;
    }
    return map;
}

// Tiles times pixels per tile, divided by pixels per point: 10 tiles of 32 pixels at scale factor
// 2 make 160 points.
Size TmxMapInfo::getMapSizeInPoints() const {
    return Size(mapSize_.width * tileSize_.width / csf_, mapSize_.height * tileSize_.height / csf_);
}

// Gives the first group with that name, or null. The pointer refers into this map's own list, so
// it must not be used after the map is gone.
const TMXObjectGroup* TmxMapInfo::getObjectGroup(const std::string& name) const {
    for (const TMXObjectGroup& group : objectGroups_)
        if (group.getGroupName() == name) return &group;
    return nullptr;
}

// The gid is looked up exactly as given, and the keys are plain gids without flip flags. The
// result is a reference to the map's own entry or to the shared empty one.
const ValueMap& TmxMapInfo::getPropertiesForGID(uint32_t gid) const {
    auto it = gidProperties_.find(gid);
    return it == gidProperties_.end() ? kNoProperties : it->second;
}

// Relies on tilesets_ being sorted by firstGid. The count check catches gaps between ranges: with
// tilesets at 1 (100 tiles) and 201, gid 150 finds the first, but 149 >= 100, so the answer is
// null. A tileCount of 0 means the size is unknown and sets no upper limit.
const TmxTileset* TmxMapInfo::tilesetForGID(uint32_t gid) const {
    gid &= ~kTmxFlipMask;
    if (gid == 0) return nullptr;
    const TmxTileset* found = nullptr;
    for (const TmxTileset& tileset : tilesets_)
        if (tileset.firstGid <= gid) found = &tileset;
    if (found && found->tileCount > 0 && gid - found->firstGid >= static_cast<uint32_t>(found->tileCount)) return nullptr;
    return found;
}

}  // namespace engine
