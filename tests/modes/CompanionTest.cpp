/*
 * Drives the companion through direct calls to shot, talk and die, steps the scene at 60 frames a
 * second and reads the result from its sprite frame, its eyes and mouth, the balloon among its
 * children, the sounds played and the host calls. The helpers below turn that state into a
 * balloon, a word or a yes or no. Sounds are cleared whenever a companion is made, so each check
 * hears what came after that; vibrations are compared with a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/TankSheet.h"
#include "engine/Random.h"
#include "modes/support/EndlessFixture.h"

namespace {

class Companion : public EndlessFixture {
protected:
    TankSheet* makeCompanion() {
        TankSheet* tank = TankSheet::create();
        EXPECT_NE(tank, nullptr);
        scene()->addChild(tank);
        clearAudio();
        return tank;
    }
    // The speech balloon on the companion, or null.
    static engine::Sprite* balloon(TankSheet* tank) {
        for (engine::Node* child : tank->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite != nullptr && sprite->getSpriteFrameName() == "textballoons_02.png") return sprite;
        }
        return nullptr;
    }
    static std::string word(TankSheet* tank) {
        engine::Sprite* b = balloon(tank);
        if (b == nullptr || b->getChildren().empty()) return "<none>";
        auto* text = dynamic_cast<engine::Sprite*>(b->getChildren().front());
        return text != nullptr ? text->getSpriteFrameName() : "<none>";
    }
    // Both the body frame and the face count: the idle body with hidden eyes or an open mouth is
    // still a reaction.
    static bool idle(TankSheet* tank) {
        return tank->getSpriteFrameName() == "tanksheet_01.png" && tank->getEyes()->isVisible() &&
               !tank->getMouth()->isVisible();
    }
};

// The frames bracket 0.4 s: 22 frames are 0.37 s and 25 are 0.42 s.
TEST_F(Companion, SmallGroupsFireQuietlyAndAreIdleAgainAfterFourTenths) {
    for (int count : {3, 4}) {
        TankSheet* tank = makeCompanion();
        const size_t vibrations = hostCalls("vibrateSuperLight").size();
        tank->shot(count);
        EXPECT_FALSE(tank->getEyes()->isVisible()) << count;
        stepFrames(22);  // 0.37 s: still firing
        EXPECT_FALSE(idle(tank)) << count;
        stepFrames(3);
        EXPECT_TRUE(idle(tank)) << count;
        EXPECT_EQ(balloon(tank), nullptr) << count;
        EXPECT_TRUE(effects().empty()) << count;
        EXPECT_EQ(hostCalls("vibrateSuperLight").size(), vibrations) << count;
    }
}

// The checks bracket two changes: firing turns to speaking between frames 16 and 19, about 0.3 s,
// and speaking to idle between frames 59 and 62, about 1.0 s, which leaves 0.7 s of speech. The
// balloon outlasts the idle pose by a few frames.
TEST_F(Companion, AGroupOfFiveMakesItSpeakForSevenTenths) {
    TankSheet* tank = makeCompanion();
    const size_t vibrations = hostCalls("vibrateSuperLight").size();
    tank->shot(5);
    EXPECT_EQ(hostCalls("vibrateSuperLight").size(), vibrations + 1);  // at once
    stepFrames(16);  // 0.27 s: firing
    EXPECT_EQ(balloon(tank), nullptr);
    stepFrames(3);  // 0.32 s: speaking
    EXPECT_EQ(tank->getSpriteFrameName(), "tanksheet_03.png");
    EXPECT_TRUE(tank->getMouth()->isVisible());
    ASSERT_NE(balloon(tank), nullptr);
    EXPECT_EQ(effects().size(), 1u);
    stepFrames(40);  // 0.98 s
    EXPECT_FALSE(idle(tank));
    stepFrames(3);  // 1.03 s: idle, the balloon still up
    EXPECT_TRUE(idle(tank));
    EXPECT_NE(balloon(tank), nullptr);
    stepFrames(3);  // 1.08 s
    EXPECT_EQ(balloon(tank), nullptr);
}

struct ShoutCase {
    int draw;  // the random number modulo 100
    const char* word;
    const char* sound;
};

TEST_F(Companion, TheShoutFollowsTheDrawAndTheVisitorWarningOverridesIt) {
    const ShoutCase shouts[] = {
        {0, "tank_sheet_tex_03.png", "SE_Charge.mp3"},      {30, "tank_sheet_tex_03.png", "SE_Charge.mp3"},
        {31, "tank_sheet_tex_02.png", "SE_FireInTheHole.mp3"}, {60, "tank_sheet_tex_02.png", "SE_FireInTheHole.mp3"},
        {61, "tank_sheet_tex_04.png", "SE_Kaboom.mp3"},     {90, "tank_sheet_tex_04.png", "SE_Kaboom.mp3"},
        {91, "tank_sheet_tex_05.png", "SE_BlastIt.mp3"},    {99, "tank_sheet_tex_05.png", "SE_BlastIt.mp3"},
    };
    // A seed whose first draw, modulo 100, is the case's number.
    auto seedFor = [](int draw) {
        // Tries seeds from 1 upwards until one fits, so it ends only for a draw from 0 to 99. It
        // leaves the shared generator one draw on.
        for (unsigned seed = 1;; ++seed) {
            engine::Random::shared().seed(seed);
            if (engine::Random::shared().next() % 100 == draw) return seed;
        }
    };
    for (const ShoutCase& c : shouts) {
        const unsigned seed = seedFor(c.draw);
        for (int reason : {5, TankSheet::kVisitorWarning}) {
            TankSheet* tank = makeCompanion();
            // Seeded again after the companion is made, so that the first draw inside talk is the
            // case's number whatever was drawn before. The warning runs on the same seed, which
            // shows that its word does not depend on the draw.
            engine::Random::shared().seed(seed);
            tank->talk(reason);
            const bool warning = reason == TankSheet::kVisitorWarning;
            EXPECT_EQ(word(tank), warning ? "tank_sheet_tex_01.png" : c.word) << c.draw << " " << reason;
            EXPECT_EQ(effects(), std::vector<std::string>{warning ? "SE_Xwhirleyscoming1.mp3" : c.sound})
                << c.draw << " " << reason;
            tank->removeFromParent();
        }
    }
    // Four is just below the five that makes it speak.
    TankSheet* quiet = makeCompanion();
    quiet->talk(4);
    EXPECT_EQ(balloon(quiet), nullptr);
    EXPECT_TRUE(effects().empty());
}

TEST_F(Companion, DefeatStopsThePendingReactionAndTheBlink) {
    TankSheet* tank = makeCompanion();
    // The shot would bring the idle pose back after 0.4 s; defeat comes at 0.1 s, while that
    // return is still pending.
    tank->shot(3);
    stepFrames(6);
    tank->die();
    stepFrames(60 * 9);  // past the reaction and a whole blink cycle
    EXPECT_EQ(tank->getSpriteFrameName(), "tanksheet_die.png");
    EXPECT_FALSE(tank->getEyes()->isVisible());
    EXPECT_EQ(tank->getEyes()->getNumberOfRunningActions(), 0);
}

}  // namespace
