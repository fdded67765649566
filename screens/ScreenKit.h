#pragma once
// What the menu screens and overlays share: the reference sizes their layouts are measured in, the two
// heading colours, and builders that never hand back null, so a missing picture or font costs one log line
// and an empty node instead of the screen.

#include <string>

#include "common/SafeSprites.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
}  // namespace engine

namespace ScreenKit {

inline constexpr const char* kTitleFont = "iCiel Brush Up.ttf";
inline constexpr const char* kTextFont = "PoetsenOne-Regular.ttf";
inline constexpr const char* kButtonSound = "SE_Button_1.mp3";
inline constexpr engine::Color4B kGold{235, 189, 86, 255};
inline constexpr engine::Color4B kDarkBrown{47, 32, 0, 255};
// The text colour of every label on an overlay button.
inline constexpr engine::Color4B kButtonText{94, 64, 35, 255};
// What headings keep free at the screen's edges.
inline constexpr float kScreenMargin = 10.f;

engine::Size visibleSize();
// The device scale, but never above 1: tall phones keep the 16:9 sizes, tablets shrink.
float cappedScale();
// The part of a mode or difficulty button's picture left of its texts ("btn_size.png").
engine::Size iconArea();

using SafeSprites::fileSprite;
using SafeSprites::frameSprite;
// A TrueType label; an empty label (and the font's log line) when the font is missing.
engine::Label* ttfLabel(const std::string& text, const std::string& font, float size);
// MenuCreator's button from one frame used for both states (the pressed one greyed).
engine::MenuItemSprite* frameButton(const std::string& frameName, engine::MenuItem::Callback callback);
// A label centred on a button, as every overlay button carries its text.
engine::Label* addButtonLabel(engine::Node* button, const std::string& text, float size);

// A touch listener on `node` that claims every touch reaching it and swallows it.
void swallowAllTouches(engine::Node* node);

// Shrinks a node whose width (as drawn, its scale included) exceeds `maxWidth` so that it fits; a narrower
// one is left as it is. Headings set in a wide font would otherwise run off the screen.
void fitToWidth(engine::Node* node, float maxWidth);

// The node's bounding box in the scene's (world) coordinates.
engine::Rect worldBox(const engine::Node* node);

// Plays the button sound.
void playButtonSound();

// The headings of the two title screens: the big heading across the top, the mascot at the left, the mode heading
// beside it and the sub-heading under that, right of the mascot; the mode heading ends up centred above the
// sub-heading. Every text is fitted inside the screen.
struct TitleHeadings {
    const char* heading;
    float headingKerning;
    const char* modeHeading;
    float modeHeadingX;  // where the mode heading is first placed, as a share of the visible width
    const char* subHeading;
    float subHeadingKerning;
    float subHeadingInset;  // the sub-heading's left edge sits this share of its width right of the mascot
};
struct TitleHeadingTags {
    int heading, mascot, modeHeading, subHeading;
};
void addTitleHeadings(engine::Node* screen, const TitleHeadings& texts, const TitleHeadingTags& tags);

// Disables a tapped menu item (the sender of a button handler); other senders are left alone.
void disableSender(engine::Ref* sender);

}  // namespace ScreenKit
