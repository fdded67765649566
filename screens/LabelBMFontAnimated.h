#pragma once
// A text label whose letters animate one by one: typed in, flown in from an edge, swelled, jumped, spun,
// whirled, tinted through a rainbow. The stage-clear banners type themselves in with it.
//
// Every operation works on the engine label's per-letter sprites (`getLetter`); a letter without a sprite (a
// space, a line break) is skipped. Indices count every character, spaces included.
//
// The runners:
//   all at once            every letter runs its own copy of the action;
//   sequential over d      letter i waits d / (n - 1) × i, runs its copy, then is put back in the label's colour
//                          at full opacity (letter 0 at once, the last after d); fewer than two letters: the
//                          one letter is simply shown and nothing else runs;
//   reverse-sequential     letter i waits d / (n - 1) × (n - 1 - i), runs its copy, no colour reset (the last
//                          letter at once, letter 0 after d); fewer than two letters: nothing runs.
// The letter that starts last (the last one with a sprite; letter 0's side for the reverse runner) carries the
// completion callback and then, when asked, the label's removal from its parent.
//
// "The label's colour" for a letter is the colour that makes it show as the label does: white while the label
// cascades its colour to its letters (the engine default), the label's own colour otherwise.

#include <functional>
#include <string>

#include "engine/Label.h"

namespace engine {
class FiniteTimeAction;
}

class LabelBMFontAnimated : public engine::Label {
public:
    using Completion = std::function<void()>;

    // Null when the font file does not exist or cannot be opened at that size (no outline).
    static LabelBMFontAnimated* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                              const engine::Size& dimensions = engine::Size(),
                                              engine::TextHAlignment hAlign = engine::TextHAlignment::LEFT,
                                              engine::TextVAlignment vAlign = engine::TextVAlignment::TOP);
    // Bitmap-font labels are laid out left/top; the alignment argument is accepted and not used.
    static LabelBMFontAnimated* createWithBMFont(const std::string& fontFile, const std::string& text,
                                                 engine::TextHAlignment hAlign = engine::TextHAlignment::LEFT,
                                                 int maxLineWidth = 0,
                                                 const engine::Vec2& imageOffset = engine::Vec2());
    const char* getClassName() const override { return "LabelBMFontAnimated"; }

    // --- Letters ------------------------------------------------------------------------------------
    int numLetters() const { return getStringLength(); }
    // An index outside 0 .. n-1 is logged and changes nothing.
    void setCharScale(int index, float scale);
    // The opacity is clamped to 0 .. 255 and truncated to a whole value.
    void setCharOpacity(int index, float opacity);
    void setCharRotation(int index, float degrees);
    void setAllCharsScale(float scale);
    void setAllCharsOpacity(float opacity);
    void setAllCharsRotation(float degrees);
    void offsetAllCharsPositionBy(const engine::Vec2& offset);

    // --- Runners ------------------------------------------------------------------------------------
    // Runs `action` itself on that letter; an index outside 0 .. n-1 is logged.
    void runActionOnSpriteAtIndex(int index, engine::FiniteTimeAction* action);
    void runActionOnAllSprites(engine::FiniteTimeAction* action, bool removeOnCompletion = false,
                               Completion callback = nullptr);
    void stopActionsOnAllSprites();
    void runActionOnAllSpritesSequentially(engine::FiniteTimeAction* action, float duration,
                                           bool removeOnCompletion = false, Completion callback = nullptr);
    void runActionOnAllSpritesSequentiallyReverse(engine::FiniteTimeAction* action, float duration,
                                                  bool removeOnCompletion = false, Completion callback = nullptr);

    // --- Canned animations (each returns at once; the letters move afterwards) ------------------------
    // W and H are the visible width and height, s the label's scale; moves are relative to each letter.
    // Letters come in from W / s to the left and cross the screen, leaving on the right; then the label goes.
    void flyPastAndRemove();
    // Every letter at scale 0, then shown one after another over `duration`.
    void animateInTypewriter(float duration);
    // Shows every letter at once (in the label's colour, fully opaque), stopping what they were running.
    void resetTypeWriterAction();
    void animateInFlyInFromLeft(float duration);
    void animateInFlyInFromRight(float duration);
    void animateInFlyInFromTop(float duration);
    void animateInFlyInFromBottom(float duration);
    void animateInDropFromTop(float duration);
    void animateInSwell(float duration);
    // The text slides out from under its first letter.
    void animateInRevealFromLeft(float duration);
    void animateSwell(float duration);
    void animateJump(float duration, float height);
    void animateStretchElastic(float stretchDuration, float releaseDuration, float factor);
    // The letters fly out of the label's middle, turning, while the label turns the other way.
    void animateInSpin(float duration, int spins);
    // The short form: no removal, with trails.
    void animateInVortex(float duration, int loops);
    // Trails (only for bitmap fonts): three fainter copies beside the label, removing themselves after 3 × d.
    void animateInVortex(bool removeWhenDone, bool withTrails, float duration, int loops);
    void animateRainbow(float duration);

private:
    LabelBMFontAnimated() = default;
    bool letterIndexValid(int index, const char* refusal) const;
    // The first and last letters with a sprite; -1 when there is none.
    int firstLetterWithSprite();
    int lastLetterWithSprite();
    // `action`, then the callback, then the label's removal, as asked.
    engine::FiniteTimeAction* withCompletion(engine::FiniteTimeAction* action, bool removeOnCompletion,
                                             const Completion& callback);
    void showLetter(engine::Sprite* letter) const;
};
