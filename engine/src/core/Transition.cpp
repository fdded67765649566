/*
 * Creates a fade transition that holds its incoming scene, a colour and a duration. A null scene
 * is logged and yields null.
 */
#include "engine/Transition.h"

#include "engine/Log.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    if (!scene) {
        log("engine", "TransitionFade: null scene; nothing created");
        return nullptr;
    }
    auto* transition = new TransitionFade();
    // A negative duration becomes 0, so duration_ does not start below zero.
    transition->duration_ = duration < 0.f ? 0.f : duration;
    transition->color_ = color;
    transition->inScene_ = scene;
    return createdOrNull(transition, transition->init());
}

Scene* TransitionFade::getInScene() const { return inScene_.get(); }

}  // namespace engine
