/*
 * Builds a cleared stage's caption and reveals it letter by letter, each letter waiting on its own
 * delay. create() can return null, which typeIn() does not test, so the caller must.
 */
#include "modes/StageBanner.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace StageBanner {

engine::Label* create(const std::string& text, const std::string& font, float size, const engine::Color4B& outline) {
    engine::Label* banner = engine::Label::createWithTTF(text, font, size);
    if (banner == nullptr) return nullptr;
    banner->setAlignment(engine::TextHAlignment::CENTER);
    banner->enableOutline(outline, 2);
    return banner;
}

void typeIn(engine::Label* banner, float seconds) {
    const int n = banner->getStringLength();
    for (int i = 0; i < n; ++i) {
        engine::Sprite* letter = banner->getLetter(i);
        if (letter == nullptr) continue;  // a space
        letter->setScale(0.f);
        // Five letters over one second appear at 0, 0.25, 0.5, 0.75 and 1. A single letter appears
        // at once, which also avoids dividing by zero.
        const float at = n > 1 ? seconds / static_cast<float>(n - 1) * static_cast<float>(i) : 0.f;
        letter->runAction(engine::Sequence::create(engine::DelayTime::create(at), engine::ScaleTo::create(0.f, 1.f)));
    }
}

}  // namespace StageBanner
