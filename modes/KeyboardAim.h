#pragma once
// Aiming and shooting with the keys, for a desktop player: Left and Right turn the aim, Space or Up shoots.
// The keys drive the slingshot exactly as a finger would: they press a touch of their own on the board, drag it
// round the arrow's foot as the aim turns, and lift it to shoot, so every rule of a drag holds (mouse and keys
// can be mixed, a shot in flight ignores both). The keys go to the board's listener, so a paused board keeps
// them, and a board whose game is over ignores them (its results lie over it).

namespace engine {
class Node;
}

class BoardLayer;

class KeyboardAim {
public:
    // The touch the keys press (the mouse and a phone's first finger are touch 0).
    static constexpr int kTouchId = 1;
    // Degrees a second the aim turns while Left or Right is held, and how far from straight up it goes.
    static constexpr float kTurnRate = 75.f;
    static constexpr float kLimit = 75.f;
    // How far above the arrow's foot the keys' finger is (above the slingshot, so it aims where it points).
    static constexpr float kReach = 250.f;

    static void attach(BoardLayer* board);
};
