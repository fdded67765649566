#pragma once
// The pause screen in a game and the settings screen on the selection screens: one overlay in two forms,
// both holding the sound and vibration switches and the music and sound-effect volumes, which act and are
// stored at once. In a game it also resumes, restarts or leaves for the difficulty screen.

#include "engine/ControlSlider.h"
#include "engine/Node.h"

namespace engine {
class EventListenerKeyboard;
class MenuItemSprite;
class MenuItemToggle;
}  // namespace engine

class PauseLayer : public engine::Node {
public:
    // Tags (z-order equal) of the overlay's children.
    enum Tag { kDim = 0, kFrame = 0, kLongButtons = 1, kShortButtons = 2, kMusicSlider = 3, kSoundSlider = 4,
               kHeading = 5 };
    // The custom event a game scene resumes on.
    static constexpr const char* kResumeEvent = "btn_resume_touched";

    // The in-game form when `titleVariant` is false, the settings form of the selection screens when true.
    static PauseLayer* create(bool titleVariant);
    bool init() override;
    bool initForTitle();
    const char* getClassName() const override { return "PauseLayer"; }

    bool isTitleVariant() const { return titleVariant_; }

    void resumeTouched(engine::Ref* sender);
    void resetTouched(engine::Ref* sender);
    void selectTouched(engine::Ref* sender);
    void rateTouched(engine::Ref* sender);
    void policyTouched(engine::Ref* sender);
    void rankTouched(engine::Ref* sender);
    void soundTouched(engine::Ref* sender);
    void vibratorTouched(engine::Ref* sender);
    void sliderCallBack(engine::Ref* sender, engine::ControlSlider::EventType event);

private:
    PauseLayer() = default;
    struct Layout;
    bool build(const Layout& layout);
    engine::MenuItemSprite* longButton(const char* text, void (PauseLayer::*handler)(engine::Ref*));
    engine::MenuItemSprite* shortButton(const char* text, float size, void (PauseLayer::*handler)(engine::Ref*));
    engine::MenuItemToggle* switchButton(const char* onText, const char* offText, float size, bool on,
                                         void (PauseLayer::*handler)(engine::Ref*));
    engine::ControlSlider* addSlider(const char* text, int tag, float volume, float y);

    bool titleVariant_ = false;
    engine::EventListenerKeyboard* backKey_ = nullptr;  // bound to this overlay
};
