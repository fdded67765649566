/*
 * Turns key presses into actions tied to a node: a scene-graph listener filters the keys, runs the
 * action and stops the event when the action returns true. onBack is the same route with Escape as
 * its one key.
 */
#include "screens/BackKey.h"

#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"

namespace BackKey {

engine::EventListenerKeyboard* onKeys(engine::Node* node, std::initializer_list<engine::KeyCode> keys,
                                      std::function<bool()> action) {
    auto* listener = engine::EventListenerKeyboard::create();
    // The keys are copied into a vector because an initializer_list's storage does not outlive the
    // call, while the listener does.
    listener->onKeyPressed = [wanted = std::vector<engine::KeyCode>(keys), action](engine::KeyCode key,
                                                                                  engine::Event* event) {
        if (std::find(wanted.begin(), wanted.end(), key) == wanted.end()) return;
        if (action()) event->stopPropagation();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

engine::EventListenerKeyboard* onBack(engine::Node* node, std::function<bool()> action) {
    return onKeys(node, {engine::KeyCode::Escape}, std::move(action));
}

}  // namespace BackKey
