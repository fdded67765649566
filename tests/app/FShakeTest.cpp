/*
 * Runs the shake action frame by frame on a node resting at (100, 200) and checks how far it
 * strays, where it ends and how it mixes with other movement. The fixture puts the node in a
 * running scene, so every frames(n) call advances its actions by n/60 s. One test winds the shared
 * random source to a draw at the very top, where float rounding could reach the excluded upper
 * bound.
 */
#include <cmath>
#include <cstdlib>

#include "app/GameTestSupport.h"
#include "common/FShake.h"
#include "engine/Actions.h"
#include "engine/Random.h"

namespace {

using gametest::GameTest;

// Seeds the game's random source so that its next draw is one of its 64 highest values (which float rounds to 2^31).
void seedJustBeforeATopDraw() {
    constexpr unsigned kSeed = 10;
    // Floats just below 2^31 are 128 apart, so integers from 2^31 - 64 upward round to 2^31
    // itself, and dividing by 2^31 would give exactly 1.
    constexpr int kTop = 2147483647 - 63;
    engine::Random::shared().seed(kSeed);
    long before = 0;
    while (engine::Random::shared().next() < kTop) {
        ++before;
        ASSERT_LT(before, 5'000'000) << "no top draw from this seed";
    }
    // The search has consumed the top draw, so the same seed is replayed for just the draws before
    // it.
    engine::Random::shared().seed(kSeed);
    for (long i = 0; i < before; ++i) engine::Random::shared().next();
}

class FShakeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene_ = engine::Scene::create();
        runFirstScene(scene_);
        node_ = engine::Node::create();
        node_->setPosition(100, 200);
        scene_->addChild(node_);
    }
    engine::Scene* scene_ = nullptr;
    engine::Node* node_ = nullptr;
};

TEST_F(FShakeTest, StaysWithinItsStrengthAndEndsAtTheRestingPlace) {
    node_->runAction(FShake::actionWithDuration(0.5f, 5.f));
    bool moved = false;
    for (int frame = 0; frame < 29; ++frame) {
        frames(1);
        const engine::Vec2 at = node_->getPosition();
        // The bound is inclusive because adding to 100 can round a displacement just under 5 up to
        // 105.
        ASSERT_LE(std::fabs(at.x - 100.f), 5.f) << "frame " << frame;
        ASSERT_LE(std::fabs(at.y - 200.f), 5.f) << "frame " << frame;
        moved = moved || at != engine::Vec2(100, 200);
    }
    EXPECT_TRUE(moved);
    frames(2);  // 0.5 s = 30 frames: the shake is over
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(node_->getPositionY(), 200.f);
}

TEST_F(FShakeTest, SeparateStrengthsPerAxis) {
    node_->runAction(FShake::actionWithDuration(1.f, 0.f, 2.f));
    float largestY = 0.f;
    for (int frame = 0; frame < 50; ++frame) {
        frames(1);
        ASSERT_FLOAT_EQ(node_->getPositionX(), 100.f);
        ASSERT_LE(std::fabs(node_->getPositionY() - 200.f), 2.f);
        largestY = std::fmax(largestY, std::fabs(node_->getPositionY() - 200.f));
    }
    EXPECT_GT(largestY, 1.f);
}

TEST_F(FShakeTest, AMoveDuringTheShakePersists) {
    node_->runAction(FShake::actionWithDuration(0.5f, 5.f));
    frames(10);
    // The position read here includes the current shake offset. Ending at x = 130 shows that the
    // shake takes back its own displacement and does not restore a remembered start.
    node_->setPosition(node_->getPosition() + engine::Vec2(30, 0));
    node_->runAction(engine::MoveBy::create(0.2f, engine::Vec2(0, -40)));
    // 10 + 25 frames outlast both the 30-frame shake and the 12-frame move.
    frames(25);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 130.f);
    EXPECT_NEAR(node_->getPositionY(), 160.f, 1e-3);
}

TEST_F(FShakeTest, CloneHasTheSameDurationAndStrengthsAndRunsAgain) {
    engine::RefPtr<FShake> shake(FShake::actionWithDuration(0.3f, 2.f, 0.75f));
    engine::RefPtr<FShake> copy(shake->clone());
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.3f);
    EXPECT_FLOAT_EQ(copy->getStrengthX(), 2.f);
    EXPECT_FLOAT_EQ(copy->getStrengthY(), 0.75f);

    node_->runAction(shake.get());
    frames(20);
    node_->runAction(copy.get());
    frames(20);
    EXPECT_EQ(node_->getPosition(), engine::Vec2(100, 200));
}

TEST_F(FShakeTest, TheGeneratorsTopDrawStaysBelowTheUpperBound) {
    seedJustBeforeATopDraw();
    EXPECT_LT(fgRangeRand(-2.f, 3.f), 3.f);

    // At the origin the node's position is the displacement itself, unrounded.
    node_->setPosition(0, 0);
    // The fgRangeRand call used up the top draw, so the source is wound again for the shake's x.
    seedJustBeforeATopDraw();
    node_->runAction(FShake::actionWithDuration(0.5f, 5.f));
    frames(1);
    EXPECT_LT(node_->getPositionX(), 5.f);
    EXPECT_GE(node_->getPositionX(), 4.99f);
}

TEST_F(FShakeTest, RangeRandomIsUniformInTheHalfOpenRange) {
    float lowest = 10.f, highest = -10.f;
    for (int i = 0; i < 5000; ++i) {
        const float v = fgRangeRand(-2.f, 3.f);
        ASSERT_GE(v, -2.f);
        ASSERT_LT(v, 3.f);
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
    }
    // Each 0.1 strip at an end is 2% of the 5-wide range, so about 100 of the 5000 draws should
    // land there.
    EXPECT_LT(lowest, -1.9f);
    EXPECT_GT(highest, 2.9f);
    EXPECT_FLOAT_EQ(fgRangeRand(4.f, 4.f), 4.f);
}

}  // namespace
