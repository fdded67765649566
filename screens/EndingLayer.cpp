#include "screens/EndingLayer.h"

#include <string>

#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "engine/Log.h"

EndingLayer* EndingLayer::create(bool cleared) { return engine::createRef<EndingLayer>(cleared); }

bool EndingLayer::init(bool cleared) {
    if (!engine::Layer::init()) return false;
    cleared_ = cleared;
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);
    if (engine::Label* title = engine::Label::createWithTTF(cleared ? "CLEARED" : "GAME OVER", "CarterOne.ttf", 28)) {
        addChild(title, 1, 1);
    }
    return true;
}

void EndingLayer::onEnter() {
    engine::Layer::onEnter();
    engine::log("EndingLayer", "results shown (%s)", cleared_ ? "cleared" : "game over");
}
