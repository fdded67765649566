/*
 * Animates the companion through frame changes on its own sprite and two child sprites, eyes and
 * mouth. shot plays the firing frames and then either returns to idle or goes on to speak, which
 * moves the mouth and calls talk for the balloon and the voice. The steps are chained by callbacks
 * at the end of action sequences, and eyes and mouth are shown in turn.
 */
#include "board/TankSheet.h"

#include <array>

#include "board/NodeKit.h"
#include "engine/Actions.h"
#include "engine/SpriteFrameCache.h"
#include "services/Vibrator.h"
#include "state/RKMachine.h"

namespace {
struct Shout {
    int upTo;  // the random draw 0..99 up to this value
    const char* word;
    const char* sound;
};
// The first row whose upTo reaches the draw wins, so the rows must stay in ascending order. The
// chances are 31, 30, 30 and 9 in 100; a draw of 60 still takes the second row, 61 the third.
constexpr std::array<Shout, 4> kShouts = {{
    {30, "tank_sheet_tex_03.png", "SE_Charge.mp3"},
    {60, "tank_sheet_tex_02.png", "SE_FireInTheHole.mp3"},
    {90, "tank_sheet_tex_04.png", "SE_Kaboom.mp3"},
    {99, "tank_sheet_tex_05.png", "SE_BlastIt.mp3"},
}};
constexpr const char* kVisitorWord = "tank_sheet_tex_01.png";
constexpr const char* kVisitorSound = "SE_Xwhirleyscoming1.mp3";
constexpr int kEyeLoopTag = 1;
}  // namespace

TankSheet* TankSheet::create() { return engine::createRef<TankSheet>(); }

TankSheet::~TankSheet() = default;

bool TankSheet::init() {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("tanksheet_01.png") == nullptr) return false;
    if (!initWithSpriteFrameName("tanksheet_01.png")) return false;
    const engine::Size size = getContentSize();

    eyes_ = NodeKit::frameSprite("tank_eye_01.png");
    eyes_->setPosition(2.35f * eyes_->getBoundingBox().size.width, 0.625f * size.height);
    addChild(eyes_, 0);
    if (engine::Animate* blink = RKMachine::createAnimate("tank_eye_%02d.png", 1, 4, 2.0f)) {
        engine::Action* loop = eyes_->runAction(engine::RepeatForever::create(blink));
        // The tag lets die stop the blinking, which runs on eyes_ and is not reached by the
        // companion's own stopAllActions.
        loop->setTag(kEyeLoopTag);
    }

    mouth_ = NodeKit::frameSprite("tank_mouth_01.png");
    mouth_->setPosition(1.55f * mouth_->getBoundingBox().size.width, 0.525f * size.height);
    addChild(mouth_, 0);
    mouth_->setVisible(false);
    return true;
}

void TankSheet::backToIdle() {
    setSpriteFrame("tanksheet_01.png");
    eyes_->setVisible(true);
}

void TankSheet::shot(int count) {
    engine::Animate* firing = RKMachine::createAnimate("tanksheet_%02d.png", 1, 2, 0.15f);
    eyes_->setVisible(false);
    // Without the animation a plain wait of 0.3 s, two frames at 0.15, keeps the sequence going so
    // that its callback still runs.
    engine::FiniteTimeAction* fire = firing != nullptr ? static_cast<engine::FiniteTimeAction*>(firing)
                                                       : engine::DelayTime::create(0.3f);
    // Up to 4 eggs it only fires and returns to idle; from 5 on it also vibrates and speaks. talk
    // has the same limit as its own test, so change both together.
    if (count <= 4) {
        runAction(engine::Sequence::create(fire, engine::DelayTime::create(0.1f),
                                           engine::CallFunc::create([this] { backToIdle(); })));
        return;
    }
    SystemHelper::Vibrator::makeVibrateSuperLight();
    runAction(engine::Sequence::create(fire, engine::CallFunc::create([this, count] { speak(count); })));
}

void TankSheet::speak(int count) {
    setSpriteFrame("tanksheet_03.png");
    mouth_->setVisible(true);
    talk(count);
    engine::Animate* talking = RKMachine::createAnimate("tank_mouth_%02d.png", 1, 4, 0.15f);
    engine::FiniteTimeAction* moving = talking != nullptr ? static_cast<engine::FiniteTimeAction*>(talking)
                                                          : engine::DelayTime::create(0.6f);
    // This sequence runs on the mouth but its callback restores the whole companion: idle frame,
    // eyes back, mouth hidden. speak therefore needs no call to backToIdle.
    mouth_->runAction(engine::Sequence::create(moving, engine::DelayTime::create(0.1f), engine::CallFunc::create([this] {
        setSpriteFrame("tanksheet_01.png");
        eyes_->setVisible(true);
        mouth_->setVisible(false);
    })));
}

void TankSheet::talk(int reason) {
    if (reason < 5) return;
    const int draw = NodeKit::randomNumber() % 100;
    // Preset to the last row, which matters only if the table's last upTo is ever lowered below
    // 99.
    const char* word = kShouts.back().word;
    const char* sound = kShouts.back().sound;
    for (const Shout& shout : kShouts) {
        if (draw <= shout.upTo) {
            word = shout.word;
            sound = shout.sound;
            break;
        }
    }
    // Comes after the draw so that the warning replaces whatever shout was picked.
    if (reason == kVisitorWarning) {
        word = kVisitorWord;
        sound = kVisitorSound;
    }
    engine::Sprite* balloon = NodeKit::frameSprite("textballoons_02.png");
    balloon->setPosition(getContentSize().width - 10.f, getContentSize().height);
    addChild(balloon, 0);
    engine::Sprite* text = NodeKit::frameSprite(word);
    const engine::Size b = balloon->getContentSize();
    text->setPosition(0.5f * b.width - 0.4f, 0.6f * b.height - 0.5f);
    text->setScale(1.01f);
    // The word is a child of the balloon, so it is placed in the balloon's coordinates and
    // disappears with it after 0.75 s.
    balloon->addChild(text);
    balloon->runAction(engine::Sequence::create(engine::DelayTime::create(0.75f), engine::RemoveSelf::create()));
    NodeKit::playEffect(sound);
}

void TankSheet::die() {
    // Cancels a firing sequence under way, whose callback would otherwise bring back the idle
    // frame or start speaking.
    stopAllActions();
    setSpriteFrame("tanksheet_die.png");
    eyes_->stopActionByTag(kEyeLoopTag);
    eyes_->setVisible(false);
}
