// The Tiled editor's own renderer draws a map we wrote by hand: the tiles it shows are the ones our reader
// finds, so both read the file the same way.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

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
    static const Rgba colours[] = {{0, 0, 0, 0},       {255, 0, 0, 255},     {0, 255, 0, 255}, {0, 0, 255, 255},
                                   {255, 255, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};
    return colours[gid & ~engine::kTmxFlipMask];
}

std::string findRasterizer() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
        std::string path = std::string(dir) + "/tmxrasterizer";
        if (std::filesystem::exists(path)) return path;
    }
    return "";
}

TEST(TiledRasterizer, DrawsTheTilesOurReaderFinds) {
    const std::string rasterizer = findRasterizer();
    if (rasterizer.empty()) GTEST_SKIP() << "tmxrasterizer (Debian package tiled) is not installed";

    const std::string mapPath = datatest::fixturePath("tiled/layers_xml.tmx");
    std::string error;
    auto map = engine::TmxMapInfo::create(mapPath, 2.f, &error);
    ASSERT_TRUE(map) << error;
    const engine::TmxLayer& layer = map->getLayers().at(0);

    datatest::TempDir out;
    const std::string image = out / "map.png";
    const std::string command = "QT_QPA_PLATFORM=offscreen " + rasterizer + " --no-smoothing --show-layer ground '" +
                                mapPath + "' '" + image + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    SDL_Surface* loaded = IMG_Load(image.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    const int tile = static_cast<int>(map->getTileSize().width);
    EXPECT_EQ(rgba->w, layer.width * tile);
    EXPECT_EQ(rgba->h, layer.height * tile);
    for (int row = 0; row < layer.height; ++row) {
        for (int column = 0; column < layer.width; ++column) {
            const int x = column * tile + tile / 2, y = row * tile + tile / 2;
            const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            Rgba seen{p[0], p[1], p[2], p[3]};
            Rgba expected = colourOfGid(layer.gidAt(column, row));
            if (expected.a == 0) {
                EXPECT_EQ(seen.a, 0) << "tile " << column << "," << row;
            } else {
                EXPECT_EQ(seen, expected) << "tile " << column << "," << row;
            }
        }
    }
    SDL_FreeSurface(rgba);
}

}  // namespace
