#include <gtest/gtest.h>

#include <cstdlib>

#include "board/BallSprite.h"
#include "engine/Random.h"
#include "modes/Whirley.h"
#include "modes/support/EndlessFixture.h"
#include "state/RKMachine.h"

namespace {

class VisitorFlight : public EndlessFixture {
protected:
    // A visitor between x = 100 and x = 200, starting at x = 150 in the given direction.
    Whirley* fly(int direction, int hits) {
        for (unsigned seed = 1;; ++seed) {
            engine::Random::shared().seed(seed);
            const int draw = engine::Random::shared().next();
            if ((draw % 2 == 0 ? 1 : -1) == direction) {
                engine::Random::shared().seed(seed);
                break;
            }
        }
        Whirley* visitor = Whirley::create();
        visitor->setPosition(150.f, 0.f);
        scene()->addChild(visitor);
        visitor->startFly(100.f, 200.f, hits);
        return visitor;
    }
};

struct FlightCase {
    int direction;
    const char* firstFrame;   // the animation while flying this way
    const char* bouncedFrame;  // after the bounce at the limit ahead
};

TEST_F(VisitorFlight, ItClimbsAtFourFifthsOfItsSpeedAndBouncesOffTheLimits) {
    const FlightCase cases[] = {{1, "Whirley_13.png", "Whirley_01.png"}, {-1, "Whirley_01.png", "Whirley_13.png"}};
    for (const FlightCase& c : cases) {
        Whirley* visitor = fly(c.direction, 1);  // 210 points per second
        ASSERT_EQ(visitor->getDirection(), c.direction);
        stepFrames(1);
        EXPECT_EQ(visitor->getSpriteFrameName(), c.firstFrame) << c.direction;
        EXPECT_NEAR(visitor->getPositionX(), 150.f + c.direction * 3.5f, 1e-3f) << c.direction;
        EXPECT_NEAR(visitor->getPositionY(), 2.8f, 1e-3f) << c.direction;
        // 50 points to the limit at 3.5 a frame: the fifteenth frame reaches it.
        stepFrames(14);
        EXPECT_EQ(visitor->getDirection(), -c.direction) << c.direction;
        EXPECT_FLOAT_EQ(visitor->getPositionX(), c.direction > 0 ? 199.f : 101.f) << c.direction;
        stepFrames(1);  // the new animation shows its first frame
        EXPECT_EQ(visitor->getSpriteFrameName(), c.bouncedFrame) << c.direction;
        visitor->removeFromParent();
    }
}

TEST_F(VisitorFlight, TheLaunchPlacesTheVisitorAndItsEggAndTheAlertGoesAfterOneAndThreeQuarterSeconds) {
    makeBoard();

    board_->launchVisitor();
    // The visitor starts below the screen, on the middle line, its egg hanging under its middle.
    auto* visitor = dynamic_cast<Whirley*>(board_->getChildByTag(GameLayer::kVisitorTag));
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(visitor->getLocalZOrder(), 44);
    EXPECT_FLOAT_EQ(visitor->getPositionX(), 0.5f * director()->getVisibleSize().width);
    EXPECT_FLOAT_EQ(visitor->getPositionY(), -visitor->getBoundingBox().size.height);
    BallSprite* egg = visitor->getEgg();
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->getLocalZOrder(), Whirley::kEggTag);
    EXPECT_EQ(egg->getTag(), Whirley::kEggTag);
    EXPECT_FLOAT_EQ(egg->getScale(), 1.15f);
    EXPECT_FLOAT_EQ(egg->getPositionX(), 0.5f * visitor->getContentSize().width);
    EXPECT_FLOAT_EQ(egg->getPositionY(), -0.1f * egg->getBoundingBox().size.height);
    std::vector<engine::Sprite*> warning;
    for (engine::Node* child : board_->getChildren()) {
        if (child->getTag() == 45) warning.push_back(static_cast<engine::Sprite*>(child));
    }
    ASSERT_EQ(warning.size(), 2u);
    engine::Sprite* balloon = warning[0]->getSpriteFrameName() == "whirley_ballon.png" ? warning[0] : warning[1];
    engine::Sprite* alert = balloon == warning[0] ? warning[1] : warning[0];
    EXPECT_EQ(alert->getSpriteFrameName(), "whirley_alert.png");
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_EQ(alert->getOpacity(), 0);
    EXPECT_FLOAT_EQ(balloon->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(alert->getScale(), 0.75f);
    EXPECT_EQ(balloon->getLocalZOrder(), 45);
    EXPECT_EQ(alert->getLocalZOrder(), 45);
    // The balloon at the top, the alert at the right under it; the balloon's box ends at the alert's centre.
    const engine::Rect b = balloon->getBoundingBox();
    const engine::Rect a = alert->getBoundingBox();
    EXPECT_NEAR(b.getMidY(), RKMachine::getVisibleHeight() - 0.65f * b.size.height, 1e-3f);
    EXPECT_NEAR(a.getMidX(), director()->getVisibleSize().width - 0.75f * a.size.width, 1e-3f);
    EXPECT_NEAR(a.getMidY(), b.getMinY() - 0.25f * a.size.height, 1e-3f);
    EXPECT_NEAR(b.getMaxX(), a.getMidX(), 1e-3f);
    stepFrames(16);
    EXPECT_EQ(alert->getOpacity(), 199);
    EXPECT_TRUE(balloon->isVisible());
    stepFrames(88);  // 1.73 s
    EXPECT_EQ(alert->getParent(), board_);
    EXPECT_EQ(balloon->getParent(), board_);
    stepFrames(2);
    EXPECT_EQ(board_->getChildByTag(45), nullptr);
}

}  // namespace
