// The rate popup: its late close button, what rating and closing change, and its close animation.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Menu.h"
#include "screens/PopupCreator.h"
#include "screens/ScreenFixture.h"
#include "state/GameManager.h"

namespace screentest {
namespace {

class PopupCreatorTest : public ScreenTest {
protected:
    // Adds the popup to the fixture's scene and steps one frame, so its timers have already run
    // for one frame when a test begins to count.
    PopupCreator* show() {
        PopupCreator* popup = PopupCreator::createRatePopup();
        popup->setPosition(375.f / 2, 667.f / 2);
        scene()->addChild(popup, 13, 13);
        stepFrames(1);
        return popup;
    }
    // The rate and close buttons, in the menu's order.
    static engine::MenuItem* item(PopupCreator* popup, size_t index) {
        for (engine::Node* child : popup->getChildren()) {
            // Index 0 is the rate button and 1 the close button. The index is not checked, and
            // null is returned just when the popup has no menu.
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) return static_cast<engine::MenuItem*>(menu->getChildren()[index]);
        }
        return nullptr;
    }
};

TEST_F(PopupCreatorTest, CloseButtonShowsUpAfterOneAndAHalfSeconds) {
    PopupCreator* popup = show();
    engine::MenuItem* close = item(popup, 1);
    // Tapped while still hidden: the button exists from the start, so being invisible has to keep
    // it from reacting.
    tapNode(close);
    EXPECT_EQ(popup->getParent(), scene()) << "an invisible close button closed the popup";
    // Stops shortly before the delay ends and then steps across it, which pins the moment to
    // within a few frames.
    stepFrames(framesFor(PopupCreator::kCloseButtonDelay) - 3);
    EXPECT_FALSE(close->isVisible());
    stepFrames(2);
    EXPECT_TRUE(close->isVisible());
    EXPECT_FLOAT_EQ(close->getScale(), 0.6f);
}

TEST_F(PopupCreatorTest, RatingClearsTheFlagAndClosingKeepsIt) {
    struct Case {
        size_t button;
        bool flagAfter;
        size_t reviews;
        std::vector<std::string> effects;
    };
    // Rating clears the flag, opens one page and plays the button sound. Closing leaves the flag
    // set, opens nothing and is silent.
    const Case cases[] = {{0, false, 1, {"SE_Button_1.mp3"}}, {1, true, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameManager::getInstance()->SetShouldShowRatePopup(true);
        audio().clearCalls();
        // The fixture's list goes on growing over both rounds, so the difference is compared and
        // not the total.
        const size_t urlsBefore = openedUrls().size();
        PopupCreator* popup = show();
        // Keeps the popup alive after its parent drops it, so its parent and scale can still be
        // read. The release at the end of the round balances it.
        popup->retain();
        // Past the 1.5 s delay, since the close button would ignore the tap before that.
        stepFrames(framesFor(1.6));
        tapNode(item(popup, c.button));
        EXPECT_EQ(GameManager::getInstance()->ShouldShowRatePopup(), c.flagAfter);
        EXPECT_EQ(openedUrls().size() - urlsBefore, c.reviews);
        EXPECT_EQ(effectsPlayed(), c.effects);
        // It shrinks to 0.8 and leaves its parent.
        stepFrames(framesFor(0.1) + 1);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_FLOAT_EQ(popup->getScale(), 0.8f);
        popup->release();
    }
}

TEST_F(PopupCreatorTest, RateButtonPulsesForAsLongAsItExists) {
    PopupCreator* popup = show();
    engine::MenuItem* rate = item(popup, 0);
    // One cycle of 0.7 s from its first scale of 0.75, then between 0.9 and 1.1 every cycle.
    stepFrames(framesFor(0.7));
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Both start outside the possible range, so the first frame of each cycle replaces them.
        float lowest = 10, highest = 0;
        for (int frame = 0; frame < framesFor(0.7); ++frame) {
            // Samples frame by frame, because the extremes are passed in the middle of a cycle and
            // a look at its ends could miss them. Three cycles show that the pulse repeats without
            // drifting.
            stepFrames(1);
            lowest = std::min(lowest, rate->getScale());
            highest = std::max(highest, rate->getScale());
        }
        EXPECT_NEAR(highest, 1.1f, 1e-4) << cycle;
        EXPECT_NEAR(lowest, 0.9f, 1e-4) << cycle;
    }
}

}  // namespace
}  // namespace screentest
