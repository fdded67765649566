// Headless frame cost of a busy scene: 1,000 sprites, each bobbing forever with two eased moves and
// blinking, under 100 touch listeners. Reports the median time per frame.
#include <benchmark/benchmark.h>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

using namespace engine;

// Both benchmarks call this to replace the director with a fresh one, lay out the sprites and
// start the scene; they then time one main loop per iteration and reset the director at the end.
// Because of the reset in here, a director pointer must be fetched after this call, not before.
void buildScene(int sprites, int listeners) {
    Director::reset();
    Director* director = Director::getInstance();
    director->setFrameSize(750, 1334);
    director->setDesignResolutionSize(375, 667, ResolutionPolicy::FixedWidth);
    director->setContentScaleFactor(2.f);
    Scene* scene = Scene::create();
    for (int i = 0; i < sprites; ++i) {
        Sprite* sprite = Sprite::create();
        sprite->setContentSize({20, 20});
        // A grid of 25 columns: with 1,000 sprites the last, i = 999, sits at column 24, row 39,
        // so at (360, 624), inside the 375 by 667 design area.
        sprite->setPosition(static_cast<float>(i % 25) * 15.f, static_cast<float>(i / 25) * 16.f);
        scene->addChild(sprite, i % 7);
        // The two moves cancel out, so a sprite does not drift however many frames are run.
        sprite->runAction(RepeatForever::create(Sequence::create(EaseInOut::create(MoveBy::create(0.35f, {0, 9})),
                                                                 EaseInOut::create(MoveBy::create(0.35f, {0, -9})))));
        sprite->runAction(RepeatForever::create(Blink::create(1.f, 2)));
        if (i < listeners) {
            auto* listener = EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [](Touch*, Event*) { return false; };
            director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, sprite);
        }
    }
    director->runWithScene(scene);
    // One frame runs here so that the first frame's work stays out of the timed loop.
    director->mainLoop();
}

void BM_HeadlessFrame(benchmark::State& state) {
    setLogToStderr(false);
    buildScene(1000, 100);
    Director* director = Director::getInstance();
    for (auto _ : state) director->mainLoop();
    state.counters["sprites"] = 1000;
    Director::reset();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The same frame with the node tree walked for drawing (into a renderer that only counts).
void BM_FrameWithTreeWalk(benchmark::State& state) {
    setLogToStderr(false);
    buildScene(1000, 100);
    Director* director = Director::getInstance();
    NullRenderer renderer;
    director->setRenderer(&renderer);
    for (auto _ : state) director->mainLoop();
    // The renderer is a local, so the director must let go of it before this function returns.
    director->setRenderer(nullptr);
    Director::reset();
}
BENCHMARK(BM_FrameWithTreeWalk)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
