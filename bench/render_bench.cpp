// One 750 × 1334 frame of 600 textured, turned, tinted sprites, drawn offscreen through the node tree
// (transforms, colours, the frame renderer) into a surface, as headless runs draw. Target: at most 4 ms a frame.
//
// BM_OffscreenRenderer draws the whole frame each time (the frame a screenshot far from the one before
// costs); BM_OffscreenRendererDamage turns 6 of the sprites a little each frame and draws only what that
// changed, as consecutive screenshots do. BM_SdlSoftwareWindow draws the whole frame as a window without a
// graphics card does, with SDL's software renderer, for comparison.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "resources/TexturePixels.h"
#include "sdl/PixmanRenderer.h"
#include "sdl/SdlRenderer.h"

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

// Argument: the number of bands (threads) the frame is cut into; the desktop program uses
// PixmanRenderer::kBands.
void BM_OffscreenRenderer(benchmark::State& state) {
    setUpDirector();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        std::unique_ptr<engine::PixmanRenderer> renderer =
            engine::PixmanRenderer::offscreen(target, static_cast<int>(state.range(0)));
        renderer->setVisibleSize(engine::Director::getInstance()->getVisibleSize());
        renderer->setDamageTracking(false);
        engine::RefPtr<engine::Texture2D> sheet = makeSheet();
        engine::RefPtr<engine::Node> root = makeSprites(sheet.get());
        for (auto _ : state) {
            renderer->beginFrame();
            root->visit(*renderer, engine::AffineTransform::identity());
            renderer->flush();
            benchmark::DoNotOptimize(static_cast<uint32_t*>(target->pixels)[0]);
        }
        state.counters["bands"] = renderer->bandCount();
    }
    SDL_FreeSurface(target);
    engine::Director::reset();
}
BENCHMARK(BM_OffscreenRenderer)->Arg(1)->Arg(engine::PixmanRenderer::kBands)->Unit(benchmark::kMillisecond);

void BM_SdlSoftwareWindow(benchmark::State& state) {
    setUpDirector();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    {
        engine::SdlRenderer renderer(software);
        renderer.setVisibleSize(engine::Director::getInstance()->getVisibleSize());
        renderer.setDamageTracking(false);
        engine::RefPtr<engine::Texture2D> sheet = makeSheet();
        engine::RefPtr<engine::Node> root = makeSprites(sheet.get());
        for (auto _ : state) {
            renderer.beginFrame();
            root->visit(renderer, engine::AffineTransform::identity());
            renderer.flush();
            benchmark::DoNotOptimize(static_cast<uint32_t*>(target->pixels)[0]);
        }
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
    engine::Director::reset();
}
BENCHMARK(BM_SdlSoftwareWindow)->Unit(benchmark::kMillisecond);

void BM_OffscreenRendererDamage(benchmark::State& state) {
    setUpDirector();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        std::unique_ptr<engine::PixmanRenderer> renderer = engine::PixmanRenderer::offscreen(target);
        renderer->setVisibleSize(engine::Director::getInstance()->getVisibleSize());
        engine::RefPtr<engine::Texture2D> sheet = makeSheet();
        engine::RefPtr<engine::Node> root = makeSprites(sheet.get());
        constexpr int kTurning = 6;
        long long redrawn = 0;
        int frame = 0;
        for (auto _ : state) {
            ++frame;
            const std::vector<engine::Node*>& sprites = root->getChildren();
            for (int i = 0; i < kTurning; ++i) {
                engine::Node* sprite = sprites[static_cast<size_t>((i * 100 + frame) % kSprites)];
                sprite->setRotation(sprite->getRotation() + 3.f);
            }
            renderer->beginFrame();
            root->visit(*renderer, engine::AffineTransform::identity());
            renderer->flush();
            redrawn += renderer->lastRedrawnPixels();
            benchmark::DoNotOptimize(static_cast<uint32_t*>(target->pixels)[0]);
        }
        state.counters["redrawn_share"] =
            static_cast<double>(redrawn) / static_cast<double>(state.iterations()) / (kFrameW * kFrameH);
    }
    SDL_FreeSurface(target);
    engine::Director::reset();
}
BENCHMARK(BM_OffscreenRendererDamage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
