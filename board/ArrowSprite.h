#pragma once
// The aiming arrow: a shaft that stretches along its own vertical axis with a head that keeps its size.

#include "engine/Sprite.h"

class ArrowSprite : public engine::Sprite {
public:
    ArrowSprite() = default;  // for createRef; use create()
    static ArrowSprite* create();
    bool init() override;
    const char* getClassName() const override { return "ArrowSprite"; }

    // Stretches the shaft to `length` (never shorter than the picture).
    void updateScaleX(float length);
    engine::Sprite* getHead() const { return head_; }


private:
    engine::Sprite* head_ = nullptr;
};
