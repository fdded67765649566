/*
 * Creates the label and drives its letters' sprites, singly, together or in staggered order. The
 * runners give each letter its own copy of the action, preceded by a delay worked out from its
 * index when the letters take turns. One letter, the carrier, also gets the completion steps from
 * withCompletion, so the callback and the removal happen once for the whole text. If no letter has
 * a sprite there is no carrier, and neither of them happens.
 */
#include "screens/LabelBMFontAnimated.h"

#include <algorithm>
#include <vector>

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kLogTag = "screens";
constexpr const char* kScaleRefused = "LabelBMFontAnimated - Could not set character sprite scale, index out of bounds";
constexpr const char* kOpacityRefused =
    "LabelBMFontAnimated - Could not set character sprite opacity, index out of bounds";
constexpr const char* kRotationRefused =
    "LabelBMFontAnimated - Could not set character sprite rotation, index out of bounds";
constexpr const char* kActionRefused = "LabelBMFontAnimated::runActionOnSpriteAtIndex - index out of bounds";
constexpr const char* kSequentialRefused =
    "LabelBMFontAnimated - runActionOnAllSpritesSequentially() requires at least 2 children to operate";
constexpr const char* kReverseRefused =
    "LabelBMFontAnimated - runActionOnAllSpritesSequentiallyReverse() requires at least 2 children to operate";

// Letters multiply their colour with the label's when it cascades; white then shows the label's own colour.
engine::Color3B restColourOfLetters(const engine::Label& label) {
    return label.isCascadeColorEnabled() ? engine::Color3B::WHITE : label.getColor();
}

}  // namespace

LabelBMFontAnimated* LabelBMFontAnimated::createWithTTF(const std::string& text, const std::string& fontFile,
                                                        float fontSize, const engine::Size& dimensions,
                                                        engine::TextHAlignment hAlign, engine::TextVAlignment vAlign) {
    auto* label = new LabelBMFontAnimated();
    // On failure the reference held since `new` is released, which destroys the half-made label;
    // on success autorelease hands it over, so a caller must add it to a parent or retain it.
    if (!label->init() || !label->setTTFConfig(engine::TTFConfig(fontFile, fontSize))) {
        label->release();
        return nullptr;
    }
    label->setDimensions(dimensions.width, dimensions.height);
    // The box and the alignment are set before the text, so the string is laid out with them from
    // the start.
    label->setAlignment(hAlign, vAlign);
    label->setString(text);
    label->autorelease();
    return label;
}

LabelBMFontAnimated* LabelBMFontAnimated::createWithBMFont(const std::string& fontFile, const std::string& text,
                                                           engine::TextHAlignment, int maxLineWidth,
                                                           const engine::Vec2& imageOffset) {
    auto* label = new LabelBMFontAnimated();
    if (!label->init() || !label->setBMFontFilePath(fontFile, imageOffset)) {
        label->release();
        return nullptr;
    }
    label->setMaxLineWidth(static_cast<float>(maxLineWidth));
    label->setString(text);
    label->autorelease();
    return label;
}

// --- Letters -------------------------------------------------------------------------------------------

bool LabelBMFontAnimated::letterIndexValid(int index, const char* refusal) const {
    if (index >= 0 && index < numLetters()) return true;
    engine::logLine(kLogTag, refusal);
    return false;
}

void LabelBMFontAnimated::setCharScale(int index, float scale) {
    if (!letterIndexValid(index, kScaleRefused)) return;
    if (engine::Sprite* letter = getLetter(index)) letter->setScale(scale);
}

void LabelBMFontAnimated::setCharOpacity(int index, float opacity) {
    if (!letterIndexValid(index, kOpacityRefused)) return;
    // Clamped before the cast, since converting a float outside the range of uint8_t is undefined:
    // 300 becomes 255, and 127.9 becomes 127.
    if (engine::Sprite* letter = getLetter(index)) letter->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0.f, 255.f)));
}

void LabelBMFontAnimated::setCharRotation(int index, float degrees) {
    if (!letterIndexValid(index, kRotationRefused)) return;
    if (engine::Sprite* letter = getLetter(index)) letter->setRotation(degrees);
}

void LabelBMFontAnimated::setAllCharsScale(float scale) {
    for (int i = 0; i < numLetters(); ++i) setCharScale(i, scale);
}

void LabelBMFontAnimated::setAllCharsOpacity(float opacity) {
    for (int i = 0; i < numLetters(); ++i) setCharOpacity(i, opacity);
}

void LabelBMFontAnimated::setAllCharsRotation(float degrees) {
    for (int i = 0; i < numLetters(); ++i) setCharRotation(i, degrees);
}

// Adds to the present positions, so repeated calls add up.
void LabelBMFontAnimated::offsetAllCharsPositionBy(const engine::Vec2& offset) {
    for (int i = 0; i < numLetters(); ++i)
        if (engine::Sprite* letter = getLetter(i)) letter->setPosition(letter->getPosition() + offset);
}

// With −1 as the answer no loop index matches the carrier, so a runner simply attaches no
// completion.
int LabelBMFontAnimated::firstLetterWithSprite() {
    for (int i = 0; i < numLetters(); ++i)
        if (getLetter(i)) return i;
    return -1;
}

int LabelBMFontAnimated::lastLetterWithSprite() {
    for (int i = numLetters() - 1; i >= 0; --i)
        if (getLetter(i)) return i;
    return -1;
}

void LabelBMFontAnimated::showLetter(engine::Sprite* letter) const {
    letter->setColor(restColourOfLetters(*this));
    letter->setOpacity(255);
    letter->setScale(1.f);
}

// --- Runners -------------------------------------------------------------------------------------------

engine::FiniteTimeAction* LabelBMFontAnimated::withCompletion(engine::FiniteTimeAction* action,
                                                              bool removeOnCompletion, const Completion& callback) {
    // The order is fixed: the action, then the callback, then the removal, so the callback still
    // finds the label under its parent. With neither asked for, the action is returned unwrapped.
    std::vector<engine::FiniteTimeAction*> steps{action};
    if (callback) steps.push_back(engine::CallFunc::create(callback));
    if (removeOnCompletion) {
        steps.push_back(engine::CallFunc::create([this] {
            // The call runs inside one of this label's letters' actions: the label outlives it to the frame's end.
            retain();
            removeFromParent();
            autorelease();
        }));
    }
    return steps.size() == 1 ? action : engine::Sequence::create(steps);
}

void LabelBMFontAnimated::runActionOnSpriteAtIndex(int index, engine::FiniteTimeAction* action) {
    if (!letterIndexValid(index, kActionRefused)) return;
    if (engine::Sprite* letter = getLetter(index)) letter->runAction(action);
}

void LabelBMFontAnimated::runActionOnAllSprites(engine::FiniteTimeAction* action, bool removeOnCompletion,
                                                Completion callback) {
    if (!action) return;
    const int carrier = lastLetterWithSprite();
    for (int i = 0; i < numLetters(); ++i) {
        engine::Sprite* letter = getLetter(i);
        if (!letter) continue;
        // An action keeps its own target and progress, so one object can't drive several letters;
        // the caller's action serves only as a pattern.
        engine::FiniteTimeAction* own = action->clone();
        letter->runAction(i == carrier ? withCompletion(own, removeOnCompletion, callback) : own);
    }
}

void LabelBMFontAnimated::stopActionsOnAllSprites() {
    for (int i = 0; i < numLetters(); ++i)
        if (engine::Sprite* letter = getLetter(i)) letter->stopAllActions();
}

void LabelBMFontAnimated::runActionOnAllSpritesSequentially(engine::FiniteTimeAction* action, float duration,
                                                            bool removeOnCompletion, Completion callback) {
    if (!action) return;
    const int n = numLetters();
    // Also keeps n − 1 below from being zero. The callback and the removal are dropped here, so a
    // caller can't count on them for a text of one letter.
    if (n < 2) {
        engine::logLine(kLogTag, kSequentialRefused);
        if (engine::Sprite* only = getLetter(0)) showLetter(only);
        return;
    }
    const engine::Color3B rest = restColourOfLetters(*this);
    const int carrier = lastLetterWithSprite();
    for (int i = 0; i < n; ++i) {
        engine::Sprite* letter = getLetter(i);
        if (!letter) continue;
        // With 5 letters over 2 seconds the step is 2 / 4 = 0.5, so letter 3 waits 1.5 seconds.
        // Spaces count in n and use up their turn, which shows as a pause. The last letter starts
        // after `duration`, so the whole run lasts that long plus the action's own length. The two
        // zero-length steps then undo any tint or fade the action left behind.
        engine::FiniteTimeAction* sequence =
            engine::Sequence::create(engine::DelayTime::create(duration / float(n - 1) * float(i)), action->clone(),
                                     engine::TintTo::create(0.f, rest), engine::FadeIn::create(0.f));
        letter->runAction(i == carrier ? withCompletion(sequence, removeOnCompletion, callback) : sequence);
    }
}

void LabelBMFontAnimated::runActionOnAllSpritesSequentiallyReverse(engine::FiniteTimeAction* action, float duration,
                                                                   bool removeOnCompletion, Completion callback) {
    if (!action) return;
    const int n = numLetters();
    if (n < 2) {
        engine::logLine(kLogTag, kReverseRefused);
        return;
    }
    // Here the first letter starts last, so it carries the completion; in a text that begins with
    // a space that is letter 1.
    const int carrier = firstLetterWithSprite();
    for (int i = 0; i < n; ++i) {
        engine::Sprite* letter = getLetter(i);
        if (!letter) continue;
        // The delays run the other way: with 5 letters over 2 seconds, letter 3 waits 0.5 and
        // letter 0 the full 2. Nothing is reset afterwards, so each letter stays as the action
        // leaves it.
        engine::FiniteTimeAction* sequence = engine::Sequence::create(
            engine::DelayTime::create(duration / float(n - 1) * float(n - 1 - i)), action->clone());
        letter->runAction(i == carrier ? withCompletion(sequence, removeOnCompletion, callback) : sequence);
    }
}
