#include "modes/KeyboardAim.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/ArrowSprite.h"
#include "board/BoardLayer.h"
#include "engine/Director.h"
#include "engine/Events.h"

namespace {

constexpr const char* kTurnKey = "keyboard-aim";
constexpr float kDegrees = 3.14159265358979f / 180.f;

struct AimState {
    BoardLayer* board = nullptr;
    float angle = 0.f;  // degrees from straight up, clockwise
    bool pressed = false;
    bool turning = false;

    // Where the keys' finger is for the current angle, in world points: always the same height above the
    // arrow's foot (well above the slingshot, where a finger aims rather than pulls), along the aim.
    engine::Vec2 finger() const {
        const engine::Vec2 foot = board->getArrow() != nullptr ? board->getArrow()->getPosition() : board->getPivot();
        const engine::Vec2 local(foot.x + KeyboardAim::kReach * std::tan(angle * kDegrees), foot.y + KeyboardAim::kReach);
        return board->convertToWorldSpace(local);
    }
    void touch(engine::TouchPhase phase) { engine::Director::getInstance()->queueTouch(phase, KeyboardAim::kTouchId, finger()); }
    void press() {
        if (pressed) return;
        pressed = true;
        touch(engine::TouchPhase::Began);
    }
    void shoot() {
        press();
        touch(engine::TouchPhase::Ended);
        pressed = false;
    }
};

int heldTurn() {
    engine::EventDispatcher* keys = engine::Director::getInstance()->getEventDispatcher();
    return (keys->isKeyPressed(engine::KeyCode::Right) ? 1 : 0) - (keys->isKeyPressed(engine::KeyCode::Left) ? 1 : 0);
}

}  // namespace

void KeyboardAim::attach(BoardLayer* board) {
    if (board == nullptr) return;
    auto state = std::make_shared<AimState>();
    state->board = board;
    // Turning runs each frame while a turning key is held; the held keys are the dispatcher's, so a key let go
    // while the board was paused does not go on turning.
    auto turn = [state](float dt) {
        const int direction = state->board->isGameEnded() ? 0 : heldTurn();
        if (direction == 0) {
            state->turning = false;
            state->board->unschedule(kTurnKey);
            return;
        }
        state->angle = std::clamp(state->angle + direction * kTurnRate * dt, -kLimit, kLimit);
        state->press();
        state->touch(engine::TouchPhase::Moved);
    };
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [state, turn](engine::KeyCode key, engine::Event* event) {
        // Once the game is over the results lie over the board: a finger of the keys' would press their buttons.
        if (state->board->isGameEnded()) return;
        switch (key) {
            case engine::KeyCode::Left:
            case engine::KeyCode::Right:
                state->press();
                if (!state->turning) state->board->schedule(turn, 0.f, kTurnKey);
                state->turning = true;
                event->stopPropagation();
                break;
            case engine::KeyCode::Space:
            case engine::KeyCode::Up:
                state->shoot();
                event->stopPropagation();
                break;
            default:
                break;
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, board);
}
