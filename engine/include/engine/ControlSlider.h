#pragma once
// A horizontal slider: a bar, a progress picture filling it from the left, and a thumb on top. The value
// runs from the minimum to the maximum (0 to 100 unless set); setValue clamps and moves the thumb. Dragging
// the thumb or tapping the bar changes the value; every change reports (sender, ValueChanged).

#include <functional>
#include <string>

#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

namespace engine {

class Touch;

class ControlSlider : public Node {
public:
    enum class EventType { VALUE_CHANGED };
    using Handler = std::function<void(Ref* sender, EventType event)>;

    // Pictures by frame name (sprite-frame cache) or file; null when one is missing.
    static ControlSlider* create(const std::string& background, const std::string& progress, const std::string& thumb);
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
    virtual bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);
    const char* getClassName() const override { return "ControlSlider"; }

    void setMinimumValue(float value);
    void setMaximumValue(float value);
    float getMinimumValue() const { return minimum_; }
    float getMaximumValue() const { return maximum_; }
    // Clamped to [minimum, maximum]; reports a change when the value moved.
    void setValue(float value);
    float getValue() const { return value_; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Several handlers may listen; they run in the order added.
    void addTargetWithActionForControlEvents(Handler handler, EventType event = EventType::VALUE_CHANGED);
    void removeAllHandlers() { handlers_.clear(); }

    Sprite* getBackgroundSprite() const { return background_; }
    ProgressTimer* getProgressTimer() const { return progress_; }
    Sprite* getThumbSprite() const { return thumb_; }

    // The value a touch at this world point stands for.
    float valueForLocation(const Vec2& worldPoint) const;

protected:
    ControlSlider() = default;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void layoutPieces();
    bool isShownAndActive() const;

    Sprite* background_ = nullptr;
    ProgressTimer* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    float minimum_ = 0.f, maximum_ = 100.f, value_ = 0.f;
    bool enabled_ = true;
    std::vector<Handler> handlers_;
};

}  // namespace engine
