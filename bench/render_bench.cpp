// One 750 × 1334 frame of 600 textured, turned, tinted sprites, drawn offscreen through the node tree
// (transforms, colours, a frame renderer): on the engine's threaded rasteriser (what headless runs use) and on
// SDL_RenderGeometry with SDL's software renderer. Target: at most 4 ms a frame.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "resources/TexturePixels.h"
#include "sdl/SdlRenderer.h"
#include "sdl/SoftwareRenderer.h"

namespace {

constexpr int kFrameW = 750, kFrameH = 1334;
constexpr int kSprites = 600;
constexpr int kSheetSide = 512, kCell = 64;  // an 8 × 8 sheet of 64-pixel pictures

// A sheet of round, shaded pictures with transparent corners, like a sheet of eggs.
engine::RefPtr<engine::Texture2D> makeSheet() {
    std::shared_ptr<engine::TexturePixels> pixels = engine::createBlankPixels(kSheetSide, kSheetSide);
    SDL_Surface* surface = pixels->surface;
    for (int y = 0; y < kSheetSide; ++y) {
        uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < kSheetSide; ++x) {
            const int cx = x % kCell - kCell / 2, cy = y % kCell - kCell / 2;
            const bool inside = cx * cx + cy * cy < (kCell / 2 - 2) * (kCell / 2 - 2);
            row[4 * x + 0] = static_cast<uint8_t>(128 + cx * 3);
            row[4 * x + 1] = static_cast<uint8_t>(128 + cy * 3);
            row[4 * x + 2] = static_cast<uint8_t>((x / kCell) * 30);
            row[4 * x + 3] = inside ? 255 : 0;
        }
    }
    return engine::RefPtr<engine::Texture2D>(engine::Texture2D::create("bench-sheet", kSheetSide, kSheetSide, pixels));
}

// 600 sprites of 64-pixel pictures, scaled 1.15, turned and tinted, spread over the visible area.
engine::RefPtr<engine::Node> makeSprites(engine::Texture2D* sheet) {
    engine::RefPtr<engine::Node> root(engine::Node::create());
    for (int i = 0; i < kSprites; ++i) {
        const int cell = i % 64;
        const engine::Rect region(static_cast<float>((cell % 8) * kCell), static_cast<float>((cell / 8) * kCell), kCell,
                                  kCell);
        engine::SpriteFrame* frame = engine::SpriteFrame::create(sheet, region, false, {}, engine::Size(kCell, kCell));
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(static_cast<float>(20 + (i * 37) % 340), static_cast<float>(20 + (i * 53) % 630));
        sprite->setRotation(static_cast<float>((i * 29) % 360));
        sprite->setScale(1.15f);
        sprite->setColor({static_cast<uint8_t>(155 + i % 100), static_cast<uint8_t>(255 - i % 90), 200});
        root->addChild(sprite);
    }
    engine::AutoreleasePool::current().drain();
    return root;
}

void setUpDirector() {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(kFrameW, kFrameH);
    director->setContentScaleFactor(2.f);
    director->setDesignResolutionSize(375, 667, engine::ResolutionPolicy::FixedWidth);
}

void BM_EngineRasteriser(benchmark::State& state) {
    setUpDirector();
    engine::SoftwareRenderer renderer(kFrameW, kFrameH, static_cast<int>(state.range(0)));
    renderer.setVisibleSize(engine::Director::getInstance()->getVisibleSize());
    engine::RefPtr<engine::Texture2D> sheet = makeSheet();
    engine::RefPtr<engine::Node> root = makeSprites(sheet.get());
    for (auto _ : state) {
        renderer.beginFrame();
        root->visit(renderer, engine::AffineTransform::identity());
        renderer.flush();
    }
    state.counters["threads"] = renderer.threadCount();
    root.reset();
    sheet.reset();
    engine::Director::reset();
}
BENCHMARK(BM_EngineRasteriser)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SdlSoftwareRenderer(benchmark::State& state) {
    setUpDirector();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    {
        engine::SdlRenderer renderer(sdl);
        renderer.setVisibleSize(engine::Director::getInstance()->getVisibleSize());
        engine::RefPtr<engine::Texture2D> sheet = makeSheet();
        engine::RefPtr<engine::Node> root = makeSprites(sheet.get());
        for (auto _ : state) {
            renderer.beginFrame();
            root->visit(renderer, engine::AffineTransform::identity());
            // Reading one pixel back makes SDL run the queued drawing before the clock stops.
            uint32_t pixel = 0;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
            benchmark::DoNotOptimize(pixel);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
    engine::Director::reset();
}
BENCHMARK(BM_SdlSoftwareRenderer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
