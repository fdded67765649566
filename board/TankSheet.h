#pragma once
// The little armoured companion beside the slingshot. It blinks while idle, fires when a shot breaks a group,
// shouts when the group was large, announces the visitor and slumps when the game is lost.

#include "engine/Sprite.h"

class TankSheet : public engine::Sprite {
public:
    TankSheet() = default;  // for createRef; use create()
    static TankSheet* create();
    bool init() override;
    const char* getClassName() const override { return "TankSheet"; }
    ~TankSheet() override;

    // A shot just broke a group of `count` eggs.
    void shot(int count);
    // A balloon and a voice: below 5 nothing, 999 the visitor warning, otherwise a random shout.
    void talk(int reason);
    void die();

    engine::Sprite* getEyes() const { return eyes_; }
    engine::Sprite* getMouth() const { return mouth_; }

    static constexpr int kVisitorWarning = 999;


private:
    void backToIdle();
    void speak(int count);

    engine::Sprite* eyes_ = nullptr;   // children of the companion
    engine::Sprite* mouth_ = nullptr;
};
