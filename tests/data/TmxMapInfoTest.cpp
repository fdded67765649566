/*
 * Pins down how TMX text becomes map data: sizes, layers of gids, tilesets, and object groups
 * whose positions turn from file pixels with y down into points with y up. The reading tests go
 * through load(), with a content scale factor of 2 unless told otherwise, or parse a text
 * directly, and compare fields with hand-worked numbers. The tests of broken input alter texts
 * known to load, packing new tile data with gids(), zlibOf() and toBase64(), and expect no map and
 * an error naming the fault. References into a map need its owner alive, so the tests hold on to
 * it.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <regex>

#include "TestSupport.h"
#include "engine/FileUtils.h"
#include "engine/TmxMapInfo.h"

using engine::TmxMapInfo;
using engine::Value;
using engine::ValueMap;

namespace {

// The 12 cells of the 4 × 3 layer, row by row from the top. 2147483650 is 0x80000002, gid 2 with
// the horizontal flip bit; at index 8 it is row 2, column 0.
const std::vector<uint32_t> kGround = {1, 2, 3, 4, 0, 5, 6, 1, 2147483650u, 0, 0, 4};

std::unique_ptr<TmxMapInfo> load(const std::string& fixture, std::string* error, float csf = 2.f) {
    return TmxMapInfo::create(datatest::fixturePath(fixture), csf, error);
}

const ValueMap& objectAt(const engine::TMXObjectGroup& group, size_t i) { return group.getObjects().at(i).asValueMap(); }

// The stage layout the game relies on, with every number worked out by hand from the file:
// map height = 18 × 74 / 2 = 666 points.
TEST(TmxMapInfo, StageObjectsFollowTheDocumentedConvention) {
    std::string error;
    auto map = load("stage_risk.tmx", &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->getMapSize(), engine::Size(10, 18));
    EXPECT_EQ(map->getTileSize(), engine::Size(74, 74));  // file pixels
    EXPECT_FLOAT_EQ(map->getMapSize().width * map->getTileSize().width / 2.f, 370.f);
    EXPECT_EQ(map->getMapSizeInPoints(), engine::Size(370, 666));

    const engine::TMXObjectGroup* top = map->getObjectGroup("Top");
    ASSERT_TRUE(top);
    ASSERT_EQ(top->getObjects().size(), 1u);
    const ValueMap& ceiling = objectAt(*top, 0);
    EXPECT_EQ(valueAt(ceiling, "x"), Value(18.5));             // 37 / 2
    EXPECT_EQ(valueAt(ceiling, "y"), Value(555.0));            // 666 − 148/2 − 74/2: its bottom edge
    EXPECT_EQ(valueAt(ceiling, "width"), Value(370.0));
    EXPECT_EQ(valueAt(ceiling, "height"), Value(37.0));
    EXPECT_FALSE(valueAt(ceiling, "addition").isNull());       // present, even though empty
    EXPECT_EQ(valueAt(ceiling, "id"), Value(1));
    // An object without a gid attribute gives a null value here, so a plain object can be told
    // from a tile object.
    EXPECT_TRUE(valueAt(ceiling, "gid").isNull());

    const engine::TMXObjectGroup* balls = map->getObjectGroup("Balls");
    ASSERT_TRUE(balls);
    ASSERT_EQ(balls->getObjects().size(), 1u);
    const ValueMap& egg = objectAt(*balls, 0);
    EXPECT_EQ(valueAt(egg, "gid"), Value("2147483650"));       // raw text, flip bit kept
    // Shows how a caller gets a usable gid: the text is read as unsigned, since 2147483650 does
    // not fit a signed 32-bit int, and the mask clears the top three bits, leaving 2.
    EXPECT_EQ(std::strtoul(valueAt(egg, "gid").asString().c_str(), nullptr, 10) & 0x1FFFFFFF, 2u);
    EXPECT_EQ(valueAt(egg, "x"), Value(55.5));                 // 111 / 2
    EXPECT_EQ(valueAt(egg, "y"), Value(481.0));                // 666 − 370/2: a tile object's bottom edge
    EXPECT_EQ(valueAt(egg, "anchor"), Value(true));

    EXPECT_EQ(valueAt(map->getPropertiesForGID(1 + 1), "fileName"), Value("ball_red.png"));
    EXPECT_TRUE(map->getPropertiesForGID(1).empty());
    EXPECT_TRUE(map->getPropertiesForGID(2147483650u).empty());  // flip bits name no tile
    EXPECT_EQ(map->getObjectGroup("Fossil"), nullptr);
}

TEST(TmxMapInfo, ContentScaleFactorOneKeepsFilePixels) {
    std::string error;
    auto map = load("stage_risk.tmx", &error, 1.f);
    ASSERT_TRUE(map) << error;
    const ValueMap& egg = objectAt(*map->getObjectGroup("Balls"), 0);
    EXPECT_EQ(valueAt(egg, "x"), Value(111.0));
    // 1332 − 370 = 962, twice the 481 found at a factor of 2.
    EXPECT_EQ(valueAt(egg, "y"), Value(18 * 74 - 370.0));
    EXPECT_EQ(map->getTileSize(), engine::Size(74, 74));
}

// Maps saved by the Tiled editor (see fixtures/make_fixtures.py) and one written by hand, all holding the
// same layer and objects.
TEST(TmxMapInfo, EveryLayerEncodingReadsTheSameTiles) {
    for (const char* name : {"tiled/encoding_csv.tmx", "tiled/encoding_base64.tmx", "tiled/encoding_zlib.tmx",
                             "tiled/encoding_gzip.tmx", "tiled/layers_xml.tmx"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto map = load(name, &error);
        ASSERT_TRUE(map) << error;
        ASSERT_EQ(map->getLayers().size(), 1u);
        const engine::TmxLayer& layer = map->getLayers()[0];
        EXPECT_EQ(layer.name, "ground");
        EXPECT_EQ(layer.width, 4);
        EXPECT_EQ(layer.height, 3);
        EXPECT_EQ(layer.tiles, kGround);
        // gidAt takes the column first: (0, 2) is 2 × 4 + 0 = index 8.
        EXPECT_EQ(layer.gidAt(0, 2), 2147483650u);

        ASSERT_EQ(map->getTilesets().size(), 2u);
        const engine::TmxTileset& extra = map->getTilesets()[1];
        EXPECT_EQ(extra.name, "extra");
        // The first tileset covers gids 1 to 4, so the second starts at 5 and gid 6 is its local
        // tile 1.
        EXPECT_EQ(extra.firstGid, 5u);
        EXPECT_EQ(extra.tileCount, 2);
        EXPECT_EQ(extra.imagePath, datatest::fixturePath("tiled/extra.png"));
        EXPECT_EQ(map->getTilesets()[0].imagePath, datatest::fixturePath("tiled/tiles.png"));
        EXPECT_EQ(map->getTilesets()[0].rectForLocalId(3), engine::Rect(48, 0, 16, 16));
        EXPECT_EQ(valueAt(map->getPropertiesForGID(6), "fileName"), Value("fossil_01.png"));
        // The flip bits are ignored here, unlike in getPropertiesForGID, which finds nothing for
        // the same gid. Comparing addresses shows that the map hands out a pointer to its own
        // tileset, not a copy.
        EXPECT_EQ(map->tilesetForGID(2147483650u), &map->getTilesets()[0]);
        EXPECT_EQ(map->tilesetForGID(0), nullptr);
    }
}

TEST(TmxMapInfo, TiledWrittenObjectsAndTypedProperties) {
    std::string error;
    auto map = load("tiled/encoding_zlib.tmx", &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(valueAt(map->getProperties(), "title"), Value("encodings"));
    EXPECT_EQ(valueAt(map->getLayers()[0].properties, "depth"), Value(-1));
    EXPECT_EQ(valueAt(map->getPropertiesForGID(4), "score"), Value(10));

    // Groups in file order; objects in file order.
    ASSERT_EQ(map->getObjectGroups().size(), 2u);
    EXPECT_EQ(map->getObjectGroups()[0].getGroupName(), "Balls");
    EXPECT_EQ(map->getObjectGroups()[1].getGroupName(), "Top");
    const engine::TMXObjectGroup& balls = map->getObjectGroups()[0];
    ASSERT_EQ(balls.getObjects().size(), 2u);
    // Map height 3 × 16 / 2 = 24 points.
    const ValueMap& first = objectAt(balls, 0);
    EXPECT_EQ(valueAt(first, "name"), Value("first"));
    EXPECT_EQ(valueAt(first, "type"), Value("egg"));
    EXPECT_EQ(valueAt(first, "gid"), Value("2147483650"));
    EXPECT_EQ(valueAt(first, "x"), Value(8.0));
    EXPECT_EQ(valueAt(first, "y"), Value(8.0));  // 24 − 32/2
    EXPECT_EQ(valueAt(first, "anchor"), Value(true));
    // An absent rotation stays null instead of becoming 0, so code that needs an angle has to
    // choose its own default.
    EXPECT_TRUE(valueAt(first, "rotation").isNull());
    const ValueMap& second = objectAt(balls, 1);
    EXPECT_EQ(valueAt(second, "name"), Value("second"));
    EXPECT_EQ(valueAt(second, "y"), Value(0.0));  // 24 − 48/2
    EXPECT_EQ(valueAt(second, "rotation"), Value(90.0));
    EXPECT_EQ(balls.getObject("second"), second);
    // An unknown object name gives an empty map, whereas an unknown group name gives a null
    // pointer.
    EXPECT_TRUE(balls.getObject("third").empty());

    const ValueMap& top = objectAt(map->getObjectGroups()[1], 0);
    EXPECT_EQ(valueAt(top, "x"), Value(4.0));
    EXPECT_EQ(valueAt(top, "y"), Value(16.0));  // 24 − 4/2 − 12/2
    EXPECT_EQ(valueAt(top, "width"), Value(24.0));
    EXPECT_EQ(valueAt(top, "height"), Value(6.0));
    // The content scale factor leaves custom properties alone: the file's 6 stays 6, while the
    // position and size above are halved.
    EXPECT_EQ(valueAt(top, "stepFall"), Value(6));
    EXPECT_EQ(valueAt(top, "speed"), Value(0.35));
    EXPECT_EQ(valueAt(top, "holder"), Value("red,blue,star"));
    EXPECT_EQ(valueAt(top, "note"), Value("two\nlines"));
    EXPECT_EQ(valueAt(top, "tint"), Value("#ff102030"));
    // A file property keeps the text written in the map, in contrast to a tileset's imagePath,
    // which comes back as a full path.
    EXPECT_EQ(valueAt(top, "picture"), Value("tiles.png"));
    EXPECT_EQ(valueAt(top, "addition"), Value(""));
}

TEST(TmxMapInfo, StandardAttributesWinOverSameNamedProperties) {
    std::string error;
    auto map = load("stage_risk.tmx", &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(valueAt(objectAt(*map->getObjectGroup("Top"), 0), "y"), Value(555.0));
}

TEST(TmxMapInfo, MapsFoundThroughTheSearchPaths) {
    datatest::TempDir root;
    const std::string csv = datatest::readText(datatest::fixturePath("tiled/encoding_csv.tmx"));
    root.write("data/Fossil/Fosil_stage_01.tmx", csv);
    // The tileset goes beside the map because the map names it by a path relative to its own
    // folder. No pictures are written, and the load still has to succeed, so reading a map must
    // not depend on them.
    root.write("data/Fossil/extra.tsx", datatest::readText(datatest::fixturePath("tiled/extra.tsx")));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // FileUtils is one object shared by the whole process, so its settings are saved here as
    // copies.
    const std::string savedRoot = files->getAssetRoot();
    const auto savedPaths = files->getSearchPaths();
    files->setAssetRoot(root.path());
    files->setSearchPaths({"data", "images"});
    std::string error;
    auto map = TmxMapInfo::create("Fossil/Fosil_stage_01.tmx", 2.f, &error);
    // Restored before the ASSERT, because a failing ASSERT returns at once and would leave later
    // tests with a root that points to a deleted folder.
    files->setAssetRoot(savedRoot);
    files->setSearchPaths(savedPaths);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->getTilesets()[1].sourceFile, root / "data/Fossil/extra.tsx");
}

TEST(TmxMapInfo, NestedPropertiesAndTheHexagonalBitOnAnOrthogonalMap) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="2" height="1" tilewidth="10" tileheight="20">
 <tileset firstgid="1" name="t" tilewidth="10" tileheight="20" tilecount="2" columns="2"/>
 <layer name="l" width="2" height="1"><data encoding="csv">268435457,2684354562</data></layer>
 <objectgroup name="g">
  <object id="7" class="holder" gid="2" x="0" y="20">
   <properties>
    <property name="target" type="object" value="3"/>
    <property name="flag" type="bool" value="0"/>
    <property name="shape" type="class" propertytype="Shape">
     <properties><property name="sides" type="int" value="6"/><property name="label" value="hex"/></properties>
    </property>
   </properties>
  </object>
 </objectgroup>
</map>)";
    std::string error;
    auto map = TmxMapInfo::createWithXML(xml, "", 2.f, &error);
    ASSERT_TRUE(map) << error;
    // 0x10000001 is tile 1 with the hexagonal bit, which means nothing here; 0xA0000002 keeps its flips.
    EXPECT_EQ(map->getLayers()[0].tiles, (std::vector<uint32_t>{1u, 0xA0000002u}));
    const ValueMap& object = map->getObjectGroup("g")->getObjects()[0].asValueMap();
    EXPECT_EQ(valueAt(object, "type"), Value("holder"));  // Tiled's "class" attribute
    EXPECT_EQ(valueAt(object, "target"), Value(3));
    EXPECT_EQ(valueAt(object, "flag"), Value(false));
    // A class property nests as its own ValueMap; label has no type attribute and so stays a
    // string.
    EXPECT_EQ(valueAt(object, "shape"), Value(ValueMap{{"sides", Value(6)}, {"label", Value("hex")}}));
    // A tile object without width and height takes its tile's size: 5 × 10 points.
    EXPECT_EQ(valueAt(object, "width"), Value(5.0));
    EXPECT_EQ(valueAt(object, "height"), Value(10.0));
    // The map height is 1 × 20 / 2 = 10 points and the object's y is 20 / 2 = 10, so its bottom
    // edge lies at 0.
    EXPECT_EQ(valueAt(object, "y"), Value(0.0));
}

// --- Broken files --------------------------------------------------------------------------------------

std::string toBase64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Three bytes make 24 bits, cut into four 6-bit digits from the top; the casts to uint8_t stop
    // bytes above 127 from being sign-extended into the other bits.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                     static_cast<uint8_t>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += digits[(n >> s) & 63];
    }
    // One or two bytes are left over. One byte fills two digits and needs "==", two bytes fill
    // three and need "=": the single byte 1 becomes "AQ==".
    if (i < bytes.size()) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string zlibOf(const std::string& raw) {
    // size goes in as the room available, a bound the compressed data cannot exceed, and comes
    // back as the length used, to which the string is then cut.
    uLongf size = compressBound(raw.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9);
    out.resize(size);
    return out;
}

// Packs gids as uncompressed layer data: four bytes each, lowest first, so 2147483650 becomes 02
// 00 00 80. repeat writes the whole list again, so gids({1, 2, 3, 4}, 3) gives 48 bytes for 12
// cells.
std::string gids(std::initializer_list<uint32_t> values, size_t repeat = 1) {
    std::string out;
    for (size_t r = 0; r < repeat; ++r)
        for (uint32_t v : values)
            for (int b = 0; b < 4; ++b) out += static_cast<char>((v >> (8 * b)) & 0xff);
    return out;
}

TEST(TmxMapInfo, BrokenMapsGiveAClearErrorAndNoMap) {
    const std::string csvMap = datatest::readText(datatest::fixturePath("tiled/encoding_csv.tmx"));
    const std::string zlibMap = datatest::readText(datatest::fixturePath("tiled/encoding_zlib.tmx"));
    // Both data strings must match the fixtures character for character, line breaks included, or
    // replaced() reports a failure instead of quietly testing an unchanged map.
    const std::string zlibData = "eJxjZGBgYAJiZiBmYYAAViBmA2JGiFwDVBgsDwAJoACd";
    const std::string csvData = "1,2,3,4,\n0,5,6,1,\n2147483650,0,0,4\n";
    // One million tiles worth of zeros squeezed into a few kilobytes: must not inflate past 48 bytes.
    const std::string bomb = toBase64(zlibOf(std::string(4u << 20, '\0')));
    // An entry is a label, a text and a word its error must contain. replaced() changes just the
    // first match, so the size cases search for height and tilewidth along with the width, to hit
    // the map tag and not the layer's. The tilesets end at gid 6, so 7 is one too far, and
    // 2147483655 must be reported as 7 with its flip bit removed. A 4 × 3 layer takes 48 bytes: 11
    // gids give 44, 13 give 52.
    datatest::expectEachRejected({
        {"empty file", "", "XML"},
        {"truncated XML", csvMap.substr(0, csvMap.size() / 2), "XML"},
        {"not a map", "<tileset/>", "<map>"},
        {"no width", datatest::replaced(csvMap, "width=\"4\" height=\"3\" tilewidth", "height=\"3\" tilewidth"), "width"},
        {"letters in the size", datatest::replaced(csvMap, "width=\"4\" height=\"3\" tilewidth", "width=\"four\" height=\"3\" tilewidth"), "width"},
        {"isometric", datatest::replaced(csvMap, "orientation=\"orthogonal\"", "orientation=\"isometric\""), "orthogonal"},
        {"infinite", datatest::replaced(csvMap, "infinite=\"0\"", "infinite=\"1\""), "infinite"},
        {"chunked data", datatest::replaced(csvMap, csvData, "<chunk x=\"0\" y=\"0\" width=\"4\" height=\"3\">1</chunk>"), "chunk"},
        {"short CSV", datatest::replaced(csvMap, csvData, "1,2,3"), "needs 12"},
        {"long CSV", datatest::replaced(csvMap, csvData, csvData + ",1"), "more tiles"},
        {"CSV with a word", datatest::replaced(csvMap, csvData, "1,2,3,4,0,5,6,1,x,0,0,4"), "\"x\""},
        {"negative gid", datatest::replaced(csvMap, csvData, "1,2,3,4,0,5,6,1,-1,0,0,4"), "\"-1\""},
        {"gid beyond every tileset", datatest::replaced(csvMap, csvData, "1,2,3,4,0,5,6,1,7,0,0,4"), "gid 7"},
        {"flipped gid beyond every tileset", datatest::replaced(csvMap, csvData, "1,2,3,4,0,5,6,1,2147483655,0,0,4"), "gid 7"},
        {"object gid beyond every tileset", datatest::replaced(csvMap, "gid=\"6\"", "gid=\"99\""), "gid 99"},
        {"object gid not a number", datatest::replaced(csvMap, "gid=\"6\"", "gid=\"six\""), "six"},
        {"missing tileset file", datatest::replaced(csvMap, "extra.tsx", "lost.tsx"), "lost.tsx"},
        {"bad base64", datatest::replaced(zlibMap, zlibData, "eJxj*GBgYAJiZiBmYYAAViBmA2JGiFwDVBgsDwAJoACd"), "base64"},
        {"base64 cut short", datatest::replaced(zlibMap, zlibData, zlibData.substr(0, 10)), "base64"},
        {"truncated zlib stream", datatest::replaced(zlibMap, zlibData, toBase64(zlibOf(gids({1, 2, 3, 4}, 3)).substr(0, 12))), "compressed"},
        {"zlib data too short", datatest::replaced(zlibMap, zlibData, toBase64(zlibOf(gids({1}, 11)))), "needs 48"},
        {"decompression bomb", datatest::replaced(zlibMap, zlibData, bomb), "more than the layer"},
        {"plain base64 too long", datatest::replaced(datatest::replaced(zlibMap, " compression=\"zlib\"", ""), zlibData, toBase64(gids({1}, 13))), "needs 48"},
        {"zstd", datatest::replaced(zlibMap, "compression=\"zlib\"", "compression=\"zstd\""), "zstd"},
        {"unknown compression", datatest::replaced(zlibMap, "compression=\"zlib\"", "compression=\"lzma\""), "lzma"},
        {"bad int property", datatest::replaced(csvMap, "type=\"int\" value=\"6\"", "type=\"int\" value=\"six\""), "stepFall"},
        {"object template", datatest::replaced(csvMap, "<object id=\"3\"", "<object id=\"3\" template=\"egg.tx\""), "template"},
        {"tileset without firstgid", datatest::replaced(csvMap, "<tileset firstgid=\"1\"", "<tileset"), "firstgid"},
        {"huge map", datatest::replaced(csvMap, "width=\"4\" height=\"3\" tilewidth", "width=\"100000\" height=\"100000\" tilewidth"), "too large"},
    }, [](const std::string& text, std::string* error) {
        // The fixture folder is passed so that extra.tsx is found; without it a case could fail
        // for that reason instead of its own.
        return TmxMapInfo::createWithXML(text, datatest::fixturePath("tiled"), 2.f, error) != nullptr;
    });
    // The unmodified texts load, so each failure above comes from its own change.
    std::string error;
    EXPECT_TRUE(TmxMapInfo::createWithXML(csvMap, datatest::fixturePath("tiled"), 2.f, &error)) << error;
    EXPECT_TRUE(TmxMapInfo::createWithXML(zlibMap, datatest::fixturePath("tiled"), 2.f, &error)) << error;
}

TEST(TmxMapInfo, MissingMapFileIsAnError) {
    std::string error;
    EXPECT_FALSE(TmxMapInfo::create("Fossil/Fosil_stage_99.tmx", 2.f, &error));
    // The message has to carry the file name, as the log line of a failed TMXTiledMap::create must
    // too.
    EXPECT_NE(error.find("Fosil_stage_99.tmx"), std::string::npos);
}

}  // namespace
