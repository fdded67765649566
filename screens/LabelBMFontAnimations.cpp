// The canned animations of LabelBMFontAnimated: each builds one action per letter and hands it to a runner,
// or runs its own per-letter actions where the letters do not simply follow one another.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "screens/LabelBMFontAnimated.h"

namespace {

using engine::FiniteTimeAction;
using engine::Vec2;

// Flying letters spend this long under way, whatever `duration` is; `duration` goes to the runner.
constexpr float kFlyInSeconds = 1.f;
constexpr float kSwellScale = 1.5f, kSwellSeconds = 0.2f;
constexpr float kJumpSeconds = 0.5f;
constexpr float kStretchPeriod = 0.3f;
constexpr float kRainbowStepSeconds = 0.2f;
// The last colour is white, which leaves a letter untinted at the end. Eight steps of 0.2 s take
// 1.6 s a letter.
constexpr engine::Color3B kRainbow[] = {
    {255, 0, 0}, {255, 153, 51}, {255, 255, 0}, {0, 255, 0}, {0, 0, 255}, {102, 0, 204}, {255, 51, 255}, {255, 255, 255},
};
// The fly-past: in, a short drift while swelling, out; its letters start 0.7 s apart end to end.
constexpr float kFlyPastLegSeconds = 0.5f, kFlyPastDriftSeconds = 0.9f, kFlyPastSpread = 0.7f;
constexpr float kFlyPastDriftShare = 0.05f;  // of the screen width
// The vortex: its trails are 100 / k opaque for k = 1..3; a label asked to go leaves after 3 × d.
constexpr int kVortexTrails = 3, kVortexTrailOpacity = 100;
constexpr float kVortexFadeShare = 0.25f, kVortexRemovalAfter = 3.f;

// W / s and H / s: the screen's width and height in the label's own units.
engine::Size screenInLabelUnits(const engine::Label& label) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A label shrunk to nothing still has its letters placed a screen away, not at infinity.
    const float scale = label.getScale() != 0.f ? label.getScale() : 1.f;
    // Moves inside the label are scaled when drawn, so a screen distance is divided by the scale:
    // at a width of 640 and a scale of 0.5 the letters must shift by 1280 to cross the screen.
    return {visible.width / scale, visible.height / scale};
}

FiniteTimeAction* swell() {
    // Both targets are absolute, so a letter ends at scale 1 whatever it started from.
    // animateInSwell relies on this to grow letters from 0; animateSwell pulses them from the
    // scale they have.
    return engine::Sequence::create(engine::ScaleTo::create(kSwellSeconds, kSwellScale),
                                    engine::ScaleTo::create(kSwellSeconds, 1.f));
}

FiniteTimeAction* flyIn(const Vec2& by) {
    // The move is relative. Callers first shift the letters by the opposite of `by`, so the two
    // cancel and the letters stop where they stood before.
    return engine::EaseExponentialOut::create(engine::MoveBy::create(kFlyInSeconds, by));
}

// One quarter of a vortex loop: a straight move by `sweep` over t while a curl of two moves over t / 2 each
// (sine out, then sine in) bends the path.
FiniteTimeAction* vortexSegment(float t, const Vec2& sweep, const Vec2& curlOut, const Vec2& curlBack) {
    // The two halves of the curl together last as long as the sweep. The curls passed in cancel
    // out, so a segment ends exactly `sweep` from its start.
    const float h = t / 2.f;
    return engine::Spawn::create(
        engine::MoveBy::create(t, sweep),
        engine::Sequence::create(engine::EaseSineOut::create(engine::MoveBy::create(h, curlOut)),
                                 engine::EaseSineIn::create(engine::MoveBy::create(h, curlBack))));
}

// How many loops letter i makes: even letters one fewer, odd multiples of three one more.
int vortexLoops(int index, int loops) {
    // With loops = 3, letters 0 to 5 make 2, 3, 2, 4, 2 and 3 loops. With loops = 1 the even
    // letters get 0, which the caller has to skip.
    if (index % 2 == 0) return loops - 1;
    return index % 3 == 0 ? loops + 1 : loops;
}

}  // namespace

void LabelBMFontAnimated::animateInTypewriter(float duration) {
    setAllCharsScale(0.f);
    runActionOnAllSpritesSequentially(engine::ScaleTo::create(0.f, 1.f), duration);
}

void LabelBMFontAnimated::resetTypeWriterAction() {
    // Running actions are dropped first; then the pop is handed out again with a duration of 0,
    // which brings letters still at scale 0 to full size.
    stopActionsOnAllSprites();
    runActionOnAllSpritesSequentially(engine::ScaleTo::create(0.f, 1.f), 0.f);
}

void LabelBMFontAnimated::animateInFlyInFromLeft(float duration) {
    const float across = screenInLabelUnits(*this).width;
    offsetAllCharsPositionBy(Vec2(-across, 0.f));
    runActionOnAllSpritesSequentially(flyIn(Vec2(across, 0.f)), duration);
}

void LabelBMFontAnimated::animateInFlyInFromRight(float duration) {
    const float across = screenInLabelUnits(*this).width;
    offsetAllCharsPositionBy(Vec2(across, 0.f));
    runActionOnAllSpritesSequentiallyReverse(flyIn(Vec2(-across, 0.f)), duration);
}

void LabelBMFontAnimated::animateInFlyInFromTop(float duration) {
    const float down = screenInLabelUnits(*this).height;
    offsetAllCharsPositionBy(Vec2(0.f, down));
    runActionOnAllSpritesSequentially(flyIn(Vec2(0.f, -down)), duration);
}

void LabelBMFontAnimated::animateInFlyInFromBottom(float duration) {
    const float up = screenInLabelUnits(*this).height;
    offsetAllCharsPositionBy(Vec2(0.f, -up));
    runActionOnAllSpritesSequentially(flyIn(Vec2(0.f, up)), duration);
}

void LabelBMFontAnimated::animateInDropFromTop(float duration) {
    const float down = screenInLabelUnits(*this).height;
    offsetAllCharsPositionBy(Vec2(0.f, down));
    runActionOnAllSpritesSequentially(
        engine::EaseBounceOut::create(engine::MoveBy::create(kFlyInSeconds, Vec2(0.f, -down))), duration);
}

void LabelBMFontAnimated::animateInSwell(float duration) {
    setAllCharsScale(0.f);
    runActionOnAllSpritesSequentially(swell(), duration);
}

void LabelBMFontAnimated::animateSwell(float duration) { runActionOnAllSpritesSequentially(swell(), duration); }

void LabelBMFontAnimated::animateRainbow(float duration) {
    std::vector<FiniteTimeAction*> tints;
    for (const engine::Color3B& colour : kRainbow) tints.push_back(engine::TintTo::create(kRainbowStepSeconds, colour));
    runActionOnAllSpritesSequentially(engine::Sequence::create(tints), duration);
}

void LabelBMFontAnimated::flyPastAndRemove() {
    const float across = screenInLabelUnits(*this).width;
    const float drift = kFlyPastDriftShare * across;
    offsetAllCharsPositionBy(Vec2(-across, 0.f));
    // Built afresh at each call, because one action object cannot stand at two places in a
    // sequence.
    auto leg = [&] {
        return engine::EaseExponentialInOut::create(
            engine::MoveBy::create(kFlyPastLegSeconds, Vec2(across - drift / 2.f, 0.f)));
    };
    // The moves add up to 2 × across, with the drift centred on the letter's own place. For across
    // = 1000 the drift is 50 and a leg 975: measured from its place, a letter goes from -1000 to
    // -25, drifts to 25 and leaves for 1000, in 1.9 s.
    FiniteTimeAction* past = engine::Sequence::create(
        leg(),
        engine::Spawn::create(engine::MoveBy::create(kFlyPastDriftSeconds, Vec2(drift, 0.f)),
                              engine::Sequence::create(engine::ScaleTo::create(kFlyPastDriftSeconds / 2.f, kSwellScale),
                                                       engine::ScaleTo::create(kFlyPastDriftSeconds / 2.f, 1.f))),
        leg());
    runActionOnAllSpritesSequentiallyReverse(past, kFlyPastSpread, true);
}

void LabelBMFontAnimated::animateJump(float duration, float height) {
    const int n = numLetters();
    for (int i = 0; i < n; ++i) {
        engine::Sprite* letter = getLetter(i);
        if (!letter) continue;
        // The last letter starts after `duration`: five letters over 1 s start at 0, 0.25, 0.5,
        // 0.75 and 1 s. A single letter would mean dividing by zero, so it starts at once. Letters
        // without a sprite still use up their slot.
        const float delay = n > 1 ? duration / float(n - 1) * float(i) : 0.f;
        letter->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                   engine::JumpBy::create(kJumpSeconds, Vec2(), height, 1)));
    }
}

void LabelBMFontAnimated::animateStretchElastic(float stretchDuration, float releaseDuration, float factor) {
    const float quarterWidth = 0.25f * getContentSize().width;
    for (int i = 0; i < numLetters(); ++i) {
        engine::Sprite* letter = getLetter(i);
        if (!letter) continue;
        const Vec2 home = letter->getPosition();
        // Gaps between letters grow by `factor`: with a width of 200 and a factor of 1.5, letters
        // at 100 and 200 go to 75 and 225. The way back targets the saved position, so the
        // springing ends exactly at home.
        letter->runAction(engine::Sequence::create(
            engine::MoveTo::create(stretchDuration, Vec2((home.x - quarterWidth) * factor, home.y)),
            engine::EaseElasticOut::create(engine::MoveTo::create(releaseDuration, home), kStretchPeriod)));
    }
}

void LabelBMFontAnimated::animateInRevealFromLeft(float duration) {
    const int first = firstLetterWithSprite();
    if (first < 0) return;
    setAllCharsOpacity(0.f);
    setCharOpacity(first, 255.f);
    // The first letter lies on top while the others slide out from under it.
    engine::Sprite* lead = getLetter(first);
    // Saved before it is raised, so the callback can put it back. That callback runs as an action
    // of the lead itself, so the captured pointer is still valid then.
    const int z = lead->getLocalZOrder();
    lead->setLocalZOrder(z + 10);
    lead->runAction(engine::Sequence::create(engine::DelayTime::create(duration),
                                             engine::CallFunc::create([lead, z] { lead->setLocalZOrder(z); })));
    for (int i = first + 1; i < numLetters(); ++i) {
        engine::Sprite* letter = getLetter(i);
        if (!letter) continue;
        const Vec2 home = letter->getPosition();
        letter->setPosition(lead->getPositionX(), home.y);
        letter->runAction(engine::Spawn::create(engine::EaseExponentialOut::create(engine::MoveTo::create(duration, home)),
                                                engine::EaseExponentialOut::create(engine::FadeIn::create(duration))));
    }
}

void LabelBMFontAnimated::animateInSpin(float duration, int spins) {
    const float turn = 360.f * float(spins);
    const float middle = 0.5f * getContentSize().width;
    setAllCharsOpacity(0.f);
    for (int i = 0; i < numLetters(); ++i) {
        engine::Sprite* letter = getLetter(i);
        if (!letter) continue;
        const Vec2 home = letter->getPosition();
        letter->setPosition(middle, home.y);
        letter->runAction(engine::Spawn::create(engine::EaseExponentialOut::create(engine::MoveTo::create(duration, home)),
                                                engine::EaseSineOut::create(engine::RotateBy::create(duration, -turn)),
                                                engine::FadeIn::create(duration)));
    }
    // The label turns one way while its letters turn back by the same angle, time and ease, so
    // they circle the middle but stay upright. For 2 spins that is 720 against -720 degrees.
    runAction(engine::EaseSineOut::create(engine::RotateBy::create(duration, turn)));
}

void LabelBMFontAnimated::animateInVortex(float duration, int loops) { animateInVortex(false, true, duration, loops); }

void LabelBMFontAnimated::animateInVortex(bool removeWhenDone, bool withTrails, float duration, int loops) {
    runAction(engine::FadeIn::create(kVortexFadeShare * duration));
    const float width = getContentSize().width;
    if (withTrails && isBitmapFont() && getParent()) {
        for (int k = 1; k <= kVortexTrails; ++k) {
            LabelBMFontAnimated* trail = createWithBMFont(getBMFontFilePath(), getString(), engine::TextHAlignment::LEFT,
                                                          static_cast<int>(2.f * width), Vec2());
            if (!trail) continue;
            trail->setOpacity(static_cast<uint8_t>(kVortexTrailOpacity / k));
            trail->setPosition(getPosition());
            getParent()->addChild(trail);
            // The second argument is false so that a trail makes no trails of its own, which would
            // never end; the first has it remove itself.
            trail->animateInVortex(true, false, duration, loops);
        }
    }
    const float middle = 0.5f * width;
    for (int i = 0; i < numLetters(); ++i) {
        engine::Sprite* letter = getLetter(i);
        const int letterLoops = vortexLoops(i, loops);
        // Also keeps the division by letterLoops below from meeting zero; a letter without loops
        // stays where it is.
        if (!letter || letterLoops < 1) continue;
        const float a = std::fabs(middle - letter->getPositionX());
        // About 0.29 × a. For a = 100, measured from the middle, a quarter from (100, 0) to (0,
        // -100) passes about (79, -79) instead of (50, -50), which rounds the straight line into
        // an arc.
        const float b = a - std::sqrt(a * a / 2.f);
        // A letter runs for `duration` plus a random 0 to 0.9 s, split over its loops and their
        // four quarters. With duration 2, a random 0.5 and 2 loops, a quarter lasts 2.5 / 2 / 4 =
        // 0.3125 s.
        const float t = (float(engine::Random::shared().next() % 10) / 10.f + duration) / float(letterLoops) * 0.25f;
        FiniteTimeAction* quarters[] = {
            vortexSegment(t, Vec2(-a, -a), Vec2(b, -b), Vec2(-b, b)),  // A
            vortexSegment(t, Vec2(-a, a), Vec2(-b, -b), Vec2(b, b)),   // B
            vortexSegment(t, Vec2(a, a), Vec2(-b, b), Vec2(b, -b)),    // C
            vortexSegment(t, Vec2(a, -a), Vec2(b, b), Vec2(-b, -b)),   // D
        };
        // Letters right of the middle start with A, the others with C; each loop comes back to where it began.
        const int start = letter->getPositionX() > middle ? 0 : 2;
        // The quarters are cloned since they recur in each loop; the originals serve only as
        // patterns.
        std::vector<FiniteTimeAction*> path;
        for (int loop = 0; loop < letterLoops; ++loop)
            for (int q = 0; q < 4; ++q) path.push_back(quarters[(start + q) % 4]->clone());
        // The ease spans the whole path, so the letter whirls fast at first and slows into its
        // place.
        letter->runAction(engine::EaseSineOut::create(engine::Sequence::create(path)));
    }
    // The random extra is at most 0.9 s, so 3 × duration outlasts the letters when duration is at
    // least 0.45 s.
    if (removeWhenDone)
        runAction(engine::Sequence::create(engine::DelayTime::create(kVortexRemovalAfter * duration),
                                           engine::RemoveSelf::create()));
}
