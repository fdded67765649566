#pragma once
// The results overlay, in its first form: it swallows every touch and shows the scene's result. Storing the
// best score, the buttons and the rate popup come with the full overlay.

#include "engine/Scene.h"

class EndingLayer : public engine::Layer {
public:
    EndingLayer() = default;  // for createRef; use create()
    static EndingLayer* create(bool cleared);
    bool init(bool cleared);
    const char* getClassName() const override { return "EndingLayer"; }
    void onEnter() override;

    bool isCleared() const { return cleared_; }

private:
    bool cleared_ = false;
};
