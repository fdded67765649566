// Start-up sheet loading: three 2048 × 2048 sheets with their frame lists, requested asynchronously the way
// the splash screen does (frames added in each completion), timed from the requests to the last completion.
// The sheets are drawn and saved once at start: a grid of shaded discs on transparency, like packed sprites.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "resources/TexturePixels.h"

namespace {

// At 64 pixels a tile this makes 32 × 32 = 1024 tiles a sheet. The size text in writeFrameList and
// the frame count checked by the benchmark repeat these figures as literals, so a change here must
// be made there too.
constexpr int kSheetSize = 2048;
constexpr int kTile = 64;
const char* kSheets[] = {"main_game", "ui_sheet", "fossils"};

void drawSheet(const std::string& path, int seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSheetSize, kSheetSize, 32, engine::TexturePixels::kFormat);
    for (int y = 0; y < kSheetSize; ++y) {
        // Rows are stepped by pitch, the surface's own byte length of a row, which may exceed 4 ×
        // the width.
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < kSheetSize; ++x) {
            int tile = (y / kTile) * (kSheetSize / kTile) + x / kTile;
            // Measured from the tile's centre to the pixel's centre: column 0 gives −31.5 and
            // column 63 gives 31.5, so the disc is symmetric.
            float dx = float(x % kTile) - kTile / 2.f + 0.5f, dy = float(y % kTile) - kTile / 2.f + 0.5f;
            float d = std::sqrt(dx * dx + dy * dy) / (kTile / 2.f);
            Uint8* px = row + x * 4;
            if (d > 1.f) {
                px[0] = px[1] = px[2] = px[3] = 0;
                continue;
            }
            float shade = 1.f - 0.6f * d;
            // The remainder plus 55 lies in 55..254 and the shade in 0.4..1, so the product fits a
            // byte. Tile 1 of seed 0 has a red base of 37 + 55 = 92.
            px[0] = Uint8(((tile * 37 + seed * 91) % 200 + 55) * shade);
            px[1] = Uint8(((tile * 73 + seed * 17) % 200 + 55) * shade);
            px[2] = Uint8(((tile * 11 + seed * 53) % 200 + 55) * shade);
            // Opaque up to d = 0.875, then fading to 0 at the rim: d = 0.9375 gives half, stored
            // as 127.
            px[3] = Uint8(255 * std::fmin(1.f, (1.f - d) * 8.f));
        }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

void writeFrameList(const std::string& path, const std::string& sheet) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (int y = 0; y < kSheetSize / kTile; ++y)
        for (int x = 0; x < kSheetSize / kTile; ++x) {
            // The name puts the row first, the rectangle x first: row 1, column 2 of ui_sheet is
            // ui_sheet_1_2.png at {128,64}. The sheet's name in front keeps the names of the three
            // lists apart.
            out << "<key>" << sheet << "_" << y << "_" << x << ".png</key><dict><key>frame</key><string>{{" << x * kTile
                << "," << y * kTile << "},{" << kTile - 2 << "," << kTile - 2
                << "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                   "<key>sourceColorRect</key><string>{{1,1},{62,62}}</string><key>sourceSize</key><string>{64,64}</string></dict>\n";
        }
    out << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>"
        << sheet << ".png</string><key>size</key><string>{2048,2048}</string></dict></dict></plist>\n";
}

// The generated sheets, removed when the program ends.
struct BenchAssets {
    BenchAssets() {
        // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
        char pattern[] = "/tmp/pellomar-bench-XXXXXX";
        root = mkdtemp(pattern);
        int seed = 0;
        for (const char* sheet : kSheets) {
            drawSheet(root + "/" + sheet + ".png", seed++);
            writeFrameList(root + "/" + sheet + ".plist", sheet);
        }
    }
    ~BenchAssets() { std::filesystem::remove_all(root); }
    std::string root;
};

void BM_LoadThreeSheetsAsync(benchmark::State& state) {
    // Static, so the slow drawing happens once, before the loop, and the folder lasts until the
    // program exits.
    static const BenchAssets assets;
    const std::string& root = assets.root;
    engine::setLogToStderr(false);
    engine::FileUtils::getInstance()->setAssetRoot(root);
    engine::Director::reset();
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    director->mainLoop();
    double worstMs = 0, bestMs = 1e9;
    for (auto _ : state) {
        // Both caches are emptied before the clock starts, so the clearing is not in the figure.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        int done = 0;
        auto start = std::chrono::steady_clock::now();
        for (const char* sheet : kSheets) {
            std::string name = sheet;
            // `done` is captured by reference, so this iteration must not end before all three
            // completions have run; the loop below sees to that. A null texture still counts,
            // which lets the wait end, and the missing frames then show in the size check.
            engine::TextureCache::getInstance()->addImageAsync(name + ".png", [&done, name](engine::Texture2D* texture) {
                if (texture) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist", texture);
                ++done;
            });
        }
        while (done < 3) {
            director->mainLoop();
            std::this_thread::yield();
        }
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worstMs = std::fmax(worstMs, ms);
        bestMs = std::fmin(bestMs, ms);
        // The library takes seconds here, and UseManualTime below makes it report this value.
        state.SetIterationTime(ms / 1000.0);
        if (engine::SpriteFrameCache::getInstance()->size() != 3 * 1024) state.SkipWithError("frames missing");
    }
    state.counters["best_ms"] = bestMs;
    state.counters["worst_ms"] = worstMs;
    // Only printed beside the results for comparison; no run fails by exceeding it.
    state.counters["target_ms"] = 150;
    engine::TextureCache::getInstance()->waitForQueue();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::Director::reset();
}

}  // namespace

BENCHMARK(BM_LoadThreeSheetsAsync)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
