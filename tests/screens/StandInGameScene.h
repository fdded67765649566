#pragma once
// A game scene for the overlays to lie on: it shows a settable number and counts the resume events the pause
// overlay raises, as a game scene does.

#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Scene.h"
#include "screens/PauseLayer.h"
#include "screens/ShownScore.h"

namespace screentest {

class StandInGameScene : public engine::Scene, public ShownScore {
public:
    static StandInGameScene* create(double shown) {
        auto* scene = new StandInGameScene();
        scene->init();
        scene->shown_ = shown;
        auto* listener = engine::EventListenerCustom::create(PauseLayer::kResumeEvent,
                                                             [scene](engine::EventCustom*) { ++scene->resumes_; });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        scene->autorelease();
        return scene;
    }
    const char* getClassName() const override { return "StandInGameScene"; }
    double getShownScore() const override { return shown_; }
    int resumes() const { return resumes_; }

private:
    StandInGameScene() = default;
    double shown_ = 0;
    int resumes_ = 0;
};

}  // namespace screentest
