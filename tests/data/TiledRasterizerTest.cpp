// Debian's Tiled editor against our reader: its renderer draws a map we wrote by hand with the tiles our
// reader finds, and every fixture map that Tiled opens and saves again reads as it did before.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "engine/TmxMapInfo.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// The colour of each tile of tiles.png (gids 1..4) and extra.png (gids 5, 6); gid 0 is empty.
Rgba colourOfGid(uint32_t gid) {
    // The gid itself is the index, so gid 6 is the last entry. A flip cannot change a tile of a
    // single colour, so the flip bits are masked off: 2147483650 becomes 2, green.
    static const Rgba colours[] = {{0, 0, 0, 0},       {255, 0, 0, 255},     {0, 255, 0, 255}, {0, 0, 255, 255},
                                   {255, 255, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};
    return colours[gid & ~engine::kTmxFlipMask];
}

// Gives the first match, or an empty string when neither folder has the tool, which the tests turn
// into a skip rather than a failure.
std::string findTool(const char* name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
        std::string path = std::string(dir) + "/" + name;
        if (std::filesystem::exists(path)) return path;
    }
    return "";
}

TEST(TiledRasterizer, DrawsTheTilesOurReaderFinds) {
    const std::string rasterizer = findTool("tmxrasterizer");
    if (rasterizer.empty()) GTEST_SKIP() << "tmxrasterizer (Debian package tiled) is not installed";

    const std::string mapPath = datatest::fixturePath("tiled/layers_xml.tmx");
    std::string error;
    auto map = engine::TmxMapInfo::create(mapPath, 2.f, &error);
    ASSERT_TRUE(map) << error;
    const engine::TmxLayer& layer = map->getLayers().at(0);

    datatest::TempDir out;
    const std::string image = out / "map.png";
    // Offscreen lets the Qt program run with no display. Smoothing is off because the pixels are
    // compared for exact colours, and naming "ground" keeps the picture to the layer whose gids
    // are checked. The quotes keep paths with spaces whole.
    const std::string command = "QT_QPA_PLATFORM=offscreen " + rasterizer + " --no-smoothing --show-layer ground '" +
                                mapPath + "' '" + image + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    SDL_Surface* loaded = IMG_Load(image.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // RGBA32 fixes the byte order as r, g, b, a on both little- and big-endian machines, which the
    // byte-wise reads below count on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check on the converted surface, since a failing ASSERT leaves the test at
    // once and would leak it.
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    // The tile size stays in file pixels despite the scale factor of 2, so it matches the picture:
    // 4 × 16 = 64 wide and 3 × 16 = 48 high.
    const int tile = static_cast<int>(map->getTileSize().width);
    EXPECT_EQ(rgba->w, layer.width * tile);
    EXPECT_EQ(rgba->h, layer.height * tile);
    for (int row = 0; row < layer.height; ++row) {
        for (int column = 0; column < layer.width; ++column) {
            // Samples the middle of the cell, away from its edges: column 1, row 2 gives x = 24, y
            // = 40.
            const int x = column * tile + tile / 2, y = row * tile + tile / 2;
            const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            Rgba seen{p[0], p[1], p[2], p[3]};
            Rgba expected = colourOfGid(layer.gidAt(column, row));
            if (expected.a == 0) {
                // An empty cell is judged by alpha alone, as the colour under a fully transparent
                // pixel has no meaning.
                EXPECT_EQ(seen.a, 0) << "tile " << column << "," << row;
            } else {
                EXPECT_EQ(seen, expected) << "tile " << column << "," << row;
            }
        }
    }
    SDL_FreeSurface(rgba);
}

// `file` properties name a path relative to their map, which Tiled rewrites when it saves elsewhere.
bool samePath(const std::string& a, const std::string& aMap, const std::string& b, const std::string& bMap) {
    namespace fs = std::filesystem;
    // Joining each path to its own map's folder and resolving dots and links makes two spellings
    // of one file compare equal; weakly_canonical also accepts a path whose end does not exist.
    return fs::weakly_canonical(fs::path(aMap).parent_path() / a) == fs::weakly_canonical(fs::path(bMap).parent_path() / b);
}

// A failed ASSERT in here ends just this function, so the caller carries on with its next map. The
// size checks are ASSERTs because the loops index both lists with the same i.
void expectSameMap(const engine::TmxMapInfo& saved, const std::string& savedPath, const engine::TmxMapInfo& original,
                   const std::string& originalPath, const std::vector<std::string>& fileProperties) {
    EXPECT_EQ(saved.getMapSize(), original.getMapSize());
    EXPECT_EQ(saved.getTileSize(), original.getTileSize());
    EXPECT_EQ(saved.getProperties(), original.getProperties());
    ASSERT_EQ(saved.getLayers().size(), original.getLayers().size());
    for (size_t i = 0; i < saved.getLayers().size(); ++i) {
        EXPECT_EQ(saved.getLayers()[i].name, original.getLayers()[i].name);
        // Raw gids are compared, flip bits included; they mean the same tiles because firstGid has
        // to match too.
        EXPECT_EQ(saved.getLayers()[i].tiles, original.getLayers()[i].tiles) << "layer " << i;
        EXPECT_EQ(saved.getLayers()[i].properties, original.getLayers()[i].properties);
    }
    ASSERT_EQ(saved.getTilesets().size(), original.getTilesets().size());
    for (size_t i = 0; i < saved.getTilesets().size(); ++i) {
        const engine::TmxTileset& a = saved.getTilesets()[i];
        const engine::TmxTileset& b = original.getTilesets()[i];
        EXPECT_EQ(a.firstGid, b.firstGid);
        EXPECT_EQ(std::filesystem::weakly_canonical(a.imagePath), std::filesystem::weakly_canonical(b.imagePath));
        EXPECT_EQ(a.tileProperties, b.tileProperties) << a.name;
    }
    ASSERT_EQ(saved.getObjectGroups().size(), original.getObjectGroups().size());
    for (size_t i = 0; i < saved.getObjectGroups().size(); ++i) {
        const engine::TMXObjectGroup& a = saved.getObjectGroups()[i];
        const engine::TMXObjectGroup& b = original.getObjectGroups()[i];
        EXPECT_EQ(a.getGroupName(), b.getGroupName());
        ASSERT_EQ(a.getObjects().size(), b.getObjects().size()) << a.getGroupName();
        for (size_t j = 0; j < a.getObjects().size(); ++j) {
            const engine::ValueMap& oa = a.getObjects()[j].asValueMap();
            const engine::ValueMap& ob = b.getObjects()[j].asValueMap();
            // Walks the original's keys, so a key that the saved copy adds passes while a lost one
            // fails.
            for (const auto& [key, value] : ob) {
                auto found = oa.find(key);
                ASSERT_NE(found, oa.end()) << a.getGroupName() << " object " << j << " lost " << key;
                if (std::find(fileProperties.begin(), fileProperties.end(), key) != fileProperties.end()) {
                    EXPECT_TRUE(samePath(found->second.asString(), savedPath, value.asString(), originalPath))
                        << key << ": " << found->second.asString() << " vs " << value.asString();
                } else {
                    EXPECT_EQ(found->second, value) << a.getGroupName() << " object " << j << " " << key;
                }
            }
        }
    }
}

TEST(TiledEditor, SavesOurMapsAgainAsOurReaderReadThem) {
    const std::string tiled = findTool("tiled");
    if (tiled.empty()) GTEST_SKIP() << "tiled (Debian package tiled) is not installed";
    datatest::TempDir out;
    for (const char* name : {"tiled/layers_xml.tmx", "tiled/encoding_csv.tmx", "tiled/encoding_base64.tmx",
                             "tiled/encoding_zlib.tmx", "tiled/encoding_gzip.tmx"}) {
        SCOPED_TRACE(name);
        const std::string source = datatest::fixturePath(name);
        std::string error;
        auto original = engine::TmxMapInfo::create(source, 2.f, &error);
        ASSERT_TRUE(original) << error;
        // Tiled writes the copy elsewhere, so it rewrites every picture and tileset path relative to it.
        const std::string saved = out / (std::filesystem::path(name).filename().string());
        // The scratch folder doubles as the runtime folder, so the run does not depend on one from
        // a login session.
        const std::string command = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + out.path() + "' " + tiled +
                                    " --export-map tmx '" + source + "' '" + saved + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        auto reread = engine::TmxMapInfo::create(saved, 2.f, &error);
        ASSERT_TRUE(reread) << error;
        // Both files were read with the same scale factor, so their positions compare directly;
        // "picture" is the one property compared as a path.
        expectSameMap(*reread, saved, *original, source, {"picture"});
    }
}

}  // namespace
