#include "screens/PauseLayer.h"

#include "board/NodeKit.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "services/FireBaseManager.h"

PauseLayer* PauseLayer::create(bool fromTitle) { return engine::createRef<PauseLayer>(fromTitle); }

bool PauseLayer::init(bool fromTitle) {
    if (!engine::Layer::init()) return false;
    fromTitle_ = fromTitle;
    setCascadeOpacityEnabled(true);
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);

    engine::Node* face = engine::Label::createWithTTF("Resume", "CarterOne.ttf", 30);
    if (face == nullptr) face = NodeKit::frameSprite("btn_resume.png");
    auto* resume = engine::MenuItemLabel::create(face, [this](engine::Ref*) { resumeTouched(); });
    engine::Menu* menu = engine::Menu::create(resume);
    menu->setPosition(0.f, 0.f);
    addChild(menu, 1, 1);
    return true;
}

void PauseLayer::resumeTouched() {
    NodeKit::playEffect("SE_Button_1.mp3");
    SystemHelper::FireBaseManager::LogEvent("PauseLayer_ResumeTouched");
    retain();
    removeFromParent();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kResumeEvent);
    release();
}
