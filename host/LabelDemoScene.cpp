/*
 * Builds a scene that steps through a fixed table of label animations, round and round.
 * createLabelDemoScene lays out background, caption and hint, then starts play at index 0. A play
 * call swaps in a new banner, starts one table entry on it and schedules the next play as a timed
 * action on the scene. The scene holds the state between calls: caption and old banner are found
 * by tag, so the tags must stay distinct.
 */
#include "host/LabelDemoScene.h"

#include <functional>
#include <string>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "host/DemoScene.h"
#include "screens/LabelBMFontAnimated.h"

namespace host {

namespace {

constexpr const char* kFont = "fonts/PoetsenOne-Regular.ttf";
constexpr const char* kBanner = "Round Clear Bonus";
constexpr float kBannerSize = 36.f, kCaptionSize = 16.f, kHintSize = 12.f;
// Each number goes to addChild twice, as draw order and as tag, so the background has to keep the
// lowest one to stay behind the text.
constexpr int kBackgroundTag = 1, kCaptionTag = 2, kBannerTag = 3, kHintTag = 4;

struct Showing {
    const char* call;  // what the caption shows
    // Counted from the start of the animation. When it runs out the banner is removed even in
    // mid-animation, so the 1.5 s typewriter gets 3 s.
    float seconds;     // how long the page stays on it
    std::function<void(LabelBMFontAnimated&, engine::Label& caption)> play;
};

// Every canned animation, then the all-at-once runner with its callback and removal.
const std::vector<Showing>& showings() {
    static const std::vector<Showing> table = {
        {"animateInTypewriter(1.5)", 3.f, [](auto& l, auto&) { l.animateInTypewriter(1.5f); }},
        {"resetTypeWriterAction() 0.6 s into a 3 s typewriter", 2.5f,
         [](auto& l, auto&) {
             // The page lasts 2.5 s, less than this 3 s typewriter; the reset at 0.6 s leaves 1.9
             // s to look at its result.
             l.animateInTypewriter(3.f);
             LabelBMFontAnimated* label = &l;
             l.runAction(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                                  engine::CallFunc::create([label] { label->resetTypeWriterAction(); })));
         }},
        {"animateInFlyInFromLeft(0.8)", 2.5f, [](auto& l, auto&) { l.animateInFlyInFromLeft(0.8f); }},
        {"animateInFlyInFromRight(0.8)", 2.5f, [](auto& l, auto&) { l.animateInFlyInFromRight(0.8f); }},
        {"animateInFlyInFromTop(0.8)", 2.5f, [](auto& l, auto&) { l.animateInFlyInFromTop(0.8f); }},
        {"animateInFlyInFromBottom(0.8)", 2.5f, [](auto& l, auto&) { l.animateInFlyInFromBottom(0.8f); }},
        {"animateInDropFromTop(0.8)", 2.5f, [](auto& l, auto&) { l.animateInDropFromTop(0.8f); }},
        {"animateInSwell(1)", 2.f, [](auto& l, auto&) { l.animateInSwell(1.f); }},
        {"animateSwell(1)", 2.f, [](auto& l, auto&) { l.animateSwell(1.f); }},
        {"animateInRevealFromLeft(1)", 2.f, [](auto& l, auto&) { l.animateInRevealFromLeft(1.f); }},
        {"animateRainbow(1)", 3.5f, [](auto& l, auto&) { l.animateRainbow(1.f); }},
        {"animateJump(1, 30)", 2.f, [](auto& l, auto&) { l.animateJump(1.f, 30.f); }},
        {"animateStretchElastic(0.4, 1.2, 1.3)", 2.5f, [](auto& l, auto&) { l.animateStretchElastic(0.4f, 1.2f, 1.3f); }},
        {"animateInSpin(1.2, 2)", 2.5f, [](auto& l, auto&) { l.animateInSpin(1.2f, 2); }},
        {"animateInVortex(1.5, 3)", 3.5f, [](auto& l, auto&) { l.animateInVortex(1.5f, 3); }},
        {"animateInVortex(true, true, 1, 2): gone after 3 s", 3.5f,
         [](auto& l, auto&) { l.animateInVortex(true, true, 1.f, 2); }},
        {"flyPastAndRemove()", 3.f, [](auto& l, auto&) { l.flyPastAndRemove(); }},
        {"runActionOnAllSprites(jump, remove, callback)", 2.f,
         [](auto& l, auto& caption) {
             // A pointer, because the callback runs after this lambda has returned. The caption
             // stays in the scene from page to page, and the appended text lasts until the next
             // play call rewrites it.
             engine::Label* shown = &caption;
             l.runActionOnAllSprites(engine::JumpBy::create(0.8f, engine::Vec2(), 40.f, 2), true, [shown] {
                 shown->setString(shown->getString() + ": called back");
             });
         }},
    };
    return table;
}

engine::Label* addText(engine::Scene* scene, const std::string& text, float size, engine::Vec2 at, int tag) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size, engine::Size(), engine::TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setPosition(at);
    scene->addChild(label, tag, tag);
    return label;
}

void play(engine::Scene* scene, size_t index) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const Showing& showing = showings()[index];
    // An entry such as flyPastAndRemove may have taken the banner away already, so finding none is
    // normal here.
    if (engine::Node* old = scene->getChildByTag(kBannerTag)) old->removeFromParent();
    auto* caption = dynamic_cast<engine::Label*>(scene->getChildByTag(kCaptionTag));
    if (caption) {
        // The index counts from 0 and the caption from 1: index 0 of the 18 entries reads "1/18
        // animateInTypewriter(1.5)".
        caption->setString(std::to_string(index + 1) + "/" + std::to_string(showings().size()) + " " + showing.call);
    }
    // The stage-clear banner's look.
    LabelBMFontAnimated* banner = LabelBMFontAnimated::createWithTTF(kBanner, kFont, kBannerSize, engine::Size(),
                                                                     engine::TextHAlignment::CENTER);
    // The entry takes both by reference, so both must exist. Without them the page shows no
    // banner, and the timer below still moves on.
    if (banner && caption) {
        banner->enableOutline(engine::Color4B(22, 22, 22, 255), 2);
        banner->setPosition(0.5f * visible.width, 0.6f * visible.height);
        scene->addChild(banner, kBannerTag, kBannerTag);
        showing.play(*banner, *caption);
    }
    // Wraps to the start: with 18 entries, index 17 gives 18 % 18 = 0.
    const size_t next = (index + 1) % showings().size();
    // The next call comes from the scene's action later on, not from inside this one, so the
    // endless chain does not deepen the stack.
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(showing.seconds),
                                              engine::CallFunc::create([scene, next] { play(scene, next); })));
}

}  // namespace

engine::Scene* createLabelDemoScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (engine::LayerColor* background = engine::LayerColor::create(engine::Color4B(kDemoBackground, 255)))
        scene->addChild(background, kBackgroundTag, kBackgroundTag);
    // Has to be in the scene before play runs, which looks the caption up by tag.
    addText(scene, "", kCaptionSize, {0.5f * visible.width, visible.height - 40.f}, kCaptionTag);
    addText(scene, "the animated label: every animation in turn", kHintSize, {0.5f * visible.width, 30.f}, kHintTag);
    play(scene, 0);
    return scene;
}

}  // namespace host
