/*
 * Gives each test a fresh director with an empty running scene, and drives it frame by frame.
 * touch and tap queue input and then go through stepFrames, so they too advance the frame count.
 * addFrame puts frames into the shared cache, which TearDown destroys, so they last for one test.
 */
#include "support/HeadlessTestBase.h"

#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace test {

void HeadlessTestBase::SetUp() {
    engine::Director::reset();
    engine::Director* d = director();
    d->setFrameSize(750, 1334);
    d->setDesignResolutionSize(375, 667, engine::ResolutionPolicy::FixedWidth);
    d->setContentScaleFactor(2.f);
    scene_ = engine::Scene::create();
    d->runWithScene(scene_);
    d->mainLoop();  // the first frame after start has dt = 0
    // Reset after the dt = 0 frame, which is therefore not counted.
    framesStepped_ = 0;
}

void HeadlessTestBase::TearDown() {
    engine::Director::reset();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    scene_ = nullptr;
}

void HeadlessTestBase::stepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        director()->mainLoop();
        ++framesStepped_;
    }
}

void HeadlessTestBase::touch(engine::TouchPhase phase, engine::Vec2 location, int id) {
    director()->queueTouch(phase, id, location);
    stepFrames(1);
}

void HeadlessTestBase::tap(engine::Vec2 location, int id) {
    director()->queueTouch(engine::TouchPhase::Began, id, location);
    // Both phases are queued before a single frame runs, so no time passes between press and
    // release.
    director()->queueTouch(engine::TouchPhase::Ended, id, location);
    stepFrames(1);
}

engine::SpriteFrame* HeadlessTestBase::addFrame(const std::string& name, float widthPoints, float heightPoints) {
    float scale = engine::Director::getInstance()->getContentScaleFactor();
    // Points become pixels here: 32 x 32 at a scale of 2 makes a 64 x 64 texture.
    engine::Size pixels(widthPoints * scale, heightPoints * scale);
    auto* texture = engine::Texture2D::create(name, static_cast<int>(pixels.width), static_cast<int>(pixels.height), nullptr);
    auto* frame = engine::SpriteFrame::create(texture, engine::Rect({0, 0}, pixels), false, {}, pixels);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    return frame;
}

}  // namespace test
