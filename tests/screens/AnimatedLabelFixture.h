#pragma once
// Animated labels on a running headless scene: TrueType labels over DejaVu Sans (a Debian font package) and
// bitmap-font labels over the committed 5 x 7 test font (letters "A", "B", "1" and the space), with every log
// line captured.

#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "screens/LabelBMFontAnimated.h"
#include "widgets/EngineTestSupport.h"

namespace labeltest {

class AnimatedLabelTest : public enginetest::EngineTest {
protected:
    static std::string tinyBitmapFont() { return PELLOMAR_SOURCE_DIR "/tests/data/fixtures/fonts/tiny.fnt"; }

    // A TrueType label in the middle of the screen.
    LabelBMFontAnimated* addLabel(const std::string& text, engine::Node* parent = nullptr) {
        LabelBMFontAnimated* label = LabelBMFontAnimated::createWithTTF(text, enginetest::dejaVuSans(), 20.f);
        if (!label) {
            ADD_FAILURE() << "no label for '" << text << "'";
            return nullptr;
        }
        label->setPosition(187.5f, 333.5f);
        (parent ? parent : scene)->addChild(label);
        return label;
    }

    static std::vector<engine::Vec2> letterPositions(LabelBMFontAnimated* label) {
        std::vector<engine::Vec2> positions;
        for (int i = 0; i < label->numLetters(); ++i)
            positions.push_back(label->getLetter(i) ? label->getLetter(i)->getPosition() : engine::Vec2());
        return positions;
    }

    // How many captured lines are exactly the game's line `text`.
    size_t logged(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : log.lines) n += line == "screens: " + text;
        return n;
    }

    enginetest::LogCapture log;
};

// Positions equal within a hair (incremental moves add float steps).
inline void expectNear(const engine::Vec2& actual, const engine::Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

}  // namespace labeltest
