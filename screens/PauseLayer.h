#pragma once
// The in-game pause overlay, in its first form: it swallows every touch and offers "Resume", which raises
// "btn_resume_touched" for the scene and removes the overlay. The settings and the other buttons come later.

#include "engine/Scene.h"

class PauseLayer : public engine::Layer {
public:
    PauseLayer() = default;  // for createRef; use create()
    // `fromTitle`: opened from the title screens rather than from a game.
    static PauseLayer* create(bool fromTitle);
    bool init(bool fromTitle);
    const char* getClassName() const override { return "PauseLayer"; }

    void resumeTouched();
    bool isFromTitle() const { return fromTitle_; }

    static constexpr const char* kResumeEvent = "btn_resume_touched";

private:
    bool fromTitle_ = false;
};
