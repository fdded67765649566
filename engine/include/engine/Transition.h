#pragma once
// Scene transitions. The incoming scene enters when the fade starts (its actions and updates run during the
// fade); the outgoing scene exits and is released when it ends; input is off in between.

#include "engine/Scene.h"

namespace engine {

class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    const char* getClassName() const override { return "TransitionFade"; }
    Scene* getInScene() const;
    float getDuration() const { return duration_; }

protected:
    TransitionFade() = default;
    float duration_ = 0.f;
    Color3B color_;
    RefPtr<Scene> inScene_;
    friend class Director;
};

}  // namespace engine
