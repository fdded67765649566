// How boards end, shared by them: the cleared board's "Cleared", and the lost game's fall of Mama and the
// companion, the foot landing and the eggs stamped flat.

#include "board/BallSprite.h"
#include "board/BoardLayer.h"
#include "board/NodeKit.h"
#include "board/TankSheet.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "services/SoundManager.h"
#include "services/Vibrator.h"
#include "state/RKMachine.h"

using engine::Vec2;

engine::Sprite* BoardLayer::beginClearedEnding(int textZ) {
    markGameEnded();
    pauseTouches();
    SoundManager::getInstance()->stopAllMusics();
    NodeKit::playEffect("SE_Chime.mp3");
    engine::Sprite* cleared = NodeKit::frameSprite("text_Cleared.png");
    cleared->setPosition(visibleSize_.width * 0.5f, visibleSize_.height * 0.6f + 1.5f * cleared->getContentSize().height);
    addChild(cleared, textZ);
    cleared->setScale(1.25f);
    cleared->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.25f, 1.4f)));
    return cleared;
}

void BoardLayer::showDefeat(int alertZ) {
    auto blinkForever = [] { return engine::RepeatForever::create(engine::Blink::create(0.25f, 2)); };
    if (engine::Sprite* mama = sling_.mama()) {
        mama->stopAllActions();
        mama->setSpriteFrame("steggy_die.png");
        engine::Sprite* alert = NodeKit::frameSprite("steggy_alert.png");
        const engine::Rect box = mama->getBoundingBox();
        alert->setPosition(box.getMaxX() - 0.75f * alert->getContentSize().width,
                           box.getMaxY() + 0.65f * alert->getContentSize().height);
        addChild(alert, alertZ);
        alert->runAction(blinkForever());
    }
    if (TankSheet* companion = scenery_.companion()) {
        companion->die();
        engine::Sprite* alert = NodeKit::frameSprite("tanksheet_alert.png");
        const engine::Rect box = companion->getBoundingBox();
        alert->setPosition(box.getMinX() + 1.5f * alert->getContentSize().width,
                           box.getMaxY() + 0.5f * alert->getContentSize().height);
        addChild(alert, alertZ);
        alert->runAction(blinkForever());
    }
}

void BoardLayer::footLands() {
    // Held by reference: other children share the slingshot's tag number.
    for (engine::Node* node : std::initializer_list<engine::Node*>{sling_.mama(), scenery_.companion(), sling_.frame()}) {
        if (node != nullptr) node->setVisible(false);
    }
    NodeKit::playEffect("SE_Footfall.mp3");
    SystemHelper::Vibrator::makeVibrateLongLight();
}

void BoardLayer::stampEggs(int brokenZ) {
    const float adHeight = RKMachine::getAdHeight();
    bool first = true;
    for (BoardEgg* boardEgg : core_.list().eggs()) {
        auto* egg = static_cast<BallSprite*>(boardEgg);
        const float height = egg->getBoundingBox().size.height;
        const float y = adHeight + height * static_cast<float>(NodeKit::randomNumber() % 3);
        egg->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.35f), engine::MoveTo::create(0.175f, Vec2(egg->getPositionX(), y)),
            engine::CallFunc::create([this, egg, first, brokenZ] {
                // A broken egg leaves the wall at once: one kept alive elsewhere (the fossil stage's anchor)
                // must not stay on the list once its fall has taken it off the board.
                core_.list().remove(egg);
                egg->setLocalZOrder(brokenZ);
                egg->breakEggAnimation(0.9f, true, false);
                if (first) NodeKit::playEffect("SE_Explode.mp3");
            })));
        first = false;
    }
}
