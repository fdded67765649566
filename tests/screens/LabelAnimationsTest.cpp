// The animated label's canned animations, frame by frame at 1/60 s: where the letters start, who moves first,
// where everything ends, and what removes itself when.

#include <functional>

#include "engine/Actions.h"
#include "screens/AnimatedLabelFixture.h"

using namespace engine;
using labeltest::AnimatedLabelTest;
using labeltest::expectNear;

namespace {

// Seventeen letters leave sixteen gaps, so typing over 1 s puts 1/16 s, or 3.75 frames, between
// letters. That is not a whole number of frames, so each letter shows on the first frame past its
// moment: letter 1 on frame 4, letter 2 (due at 7.5) on frame 8, letter 16 on frame 60.
TEST_F(AnimatedLabelTest, TypewriterOnSeventeenLettersShowsLetterIAtISixteenths) {
    LabelBMFontAnimated* label = addLabel("ABCDEFGHIJKLMNOPQ");
    ASSERT_EQ(label->numLetters(), 17);
    label->animateInTypewriter(1.f);
    // The checks come before the step, so the counter is the number of frames already run. Pass 0
    // sees the label straight after the call, when even letter 0 must still be hidden.
    for (int frame = 0; frame <= 62; ++frame) {
        for (int i = 0; i < 17; ++i) {
            // Shown from the first frame at or after i / 16 s (frame / 60 >= i / 16); nothing before the first step.
            const bool shown = frame >= 1 && frame * 16 >= i * 60;
            Sprite* letter = label->getLetter(i);
            // Hidden here means scale 0, not opacity 0. ASSERT leaves the test at the first wrong
            // letter.
            ASSERT_EQ(letter->getScale(), shown ? 1.f : 0.f) << "letter " << i << " after frame " << frame;
            if (shown) {
                EXPECT_EQ(letter->getOpacity(), 255);
            }
        }
        stepFrames(1);
    }
}

TEST_F(AnimatedLabelTest, ResetShowsEveryLetterAndStopsTheTyping) {
    LabelBMFontAnimated* label = addLabel("ABCD");
    label->animateInTypewriter(2.f);
    // Four letters over 2 s are 40 frames apart, so after 10 frames letter 0 has appeared and
    // letter 3 is not due until frame 120.
    stepFrames(10);
    EXPECT_EQ(label->getLetter(0)->getScale(), 1.f);
    EXPECT_EQ(label->getLetter(3)->getScale(), 0.f);
    // A value typing would not leave behind, so the 255 expected below shows that the reset writes
    // opacity as well as scale.
    label->getLetter(3)->setOpacity(10);
    label->resetTypeWriterAction();
    // Letter 3 would still be waiting for its turn at this point, so a scale of 1 can only come
    // from the reset.
    stepFrames(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(label->getLetter(i)->getScale(), 1.f) << i;
        EXPECT_EQ(label->getLetter(i)->getOpacity(), 255) << i;
        EXPECT_EQ(label->getLetter(i)->getNumberOfRunningActions(), 0u) << i;
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AnimatedLabelTest, FlyInsStartAScreenAwayAndLandHome) {
    // At label scale 2 a screen is 187.5 x 333.5 label units; four letters over 0.3 s start 6 frames apart.
    struct FlyIn {
        const char* name;
        std::function<void(LabelBMFontAnimated*)> start;
        Vec2 away;
        // Index of the letter that starts first. From the right it is the last letter, 3, so the
        // row fills from its far end.
        int firstToMove;
    };
    const FlyIn cases[] = {
        {"left", [](LabelBMFontAnimated* l) { l->animateInFlyInFromLeft(0.3f); }, {-187.5f, 0}, 0},
        {"right", [](LabelBMFontAnimated* l) { l->animateInFlyInFromRight(0.3f); }, {187.5f, 0}, 3},
        {"top", [](LabelBMFontAnimated* l) { l->animateInFlyInFromTop(0.3f); }, {0, 333.5f}, 0},
        {"bottom", [](LabelBMFontAnimated* l) { l->animateInFlyInFromBottom(0.3f); }, {0, -333.5f}, 0},
        {"drop", [](LabelBMFontAnimated* l) { l->animateInDropFromTop(0.3f); }, {0, 333.5f}, 0},
    };
    for (const FlyIn& fly : cases) {
        LabelBMFontAnimated* label = addLabel("ABCD");
        // The scale has to be set before the animation starts, because the distance is measured in
        // label units: a screen width of 375 divided by 2 gives 187.5.
        label->setScale(2.f);
        const auto homes = letterPositions(label);
        fly.start(label);
        for (int i = 0; i < 4; ++i) expectNear(label->getLetter(i)->getPosition(), homes[i] + fly.away, fly.name);
        // Three frames lie inside the first 6-frame gap, so exactly one letter can have left its
        // starting place.
        stepFrames(3);
        for (int i = 0; i < 4; ++i) {
            // An exact comparison, unlike the expectNear above: a waiting letter must still hold
            // the very sum of home and offset, while a starting one may have moved only a little.
            const bool moved = label->getLetter(i)->getPosition() != homes[i] + fly.away;
            EXPECT_EQ(moved, i == fly.firstToMove) << fly.name << " letter " << i;
        }
        // This makes 81 frames in all. The last letter starts at frame 18 and so has 63 frames to
        // land.
        stepFrames(18 + 60);
        for (int i = 0; i < 4; ++i) expectNear(label->getLetter(i)->getPosition(), homes[i], fly.name);
    }
}

// With two letters the 0.1 s is the single gap between them, 6 frames. Growing takes 12 frames and
// shrinking another 12, so letter 0 peaks at frame 12 and letter 1 at frame 18, and letter 1 is
// back at frame 30.
TEST_F(AnimatedLabelTest, SwellsGrowToOneAndAHalfAndBack) {
    LabelBMFontAnimated* in = addLabel("AB");
    LabelBMFontAnimated* plain = addLabel("AB");
    // Starting at half size tells the two swells apart: the first sets its letters to 0, the plain
    // one leaves them at 0.5. Both must still finish at 1, so the plain swell does not return to
    // its starting scale.
    plain->setAllCharsScale(0.5f);
    in->animateInSwell(0.1f);
    plain->animateSwell(0.1f);
    EXPECT_EQ(in->getLetter(1)->getScale(), 0.f);
    EXPECT_EQ(plain->getLetter(1)->getScale(), 0.5f);  // the plain swell starts from where the letter is
    stepFrames(12);
    EXPECT_FLOAT_EQ(in->getLetter(0)->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(plain->getLetter(0)->getScale(), 1.5f);
    EXPECT_LT(in->getLetter(1)->getScale(), 1.5f);
    stepFrames(6);
    EXPECT_FLOAT_EQ(in->getLetter(1)->getScale(), 1.5f);
    stepFrames(12);
    for (LabelBMFontAnimated* label : {in, plain})
        for (int i = 0; i < 2; ++i) EXPECT_EQ(label->getLetter(i)->getScale(), 1.f);
}

// Four letters over 0.3 s start 6 frames apart, and each colour takes 12 frames to reach. Letter 2
// therefore runs 12 frames behind letter 0 and is red just when letter 0 arrives at the second
// colour.
TEST_F(AnimatedLabelTest, RainbowRunsThroughItsColoursAndEndsInTheLabelsColour) {
    LabelBMFontAnimated* label = addLabel("ABCD");
    label->setColor((Color3B{200, 100, 50}));
    label->animateRainbow(0.3f);
    stepFrames(12);
    EXPECT_EQ(label->getLetter(0)->getColor(), (Color3B{255, 0, 0}));
    stepFrames(12);
    EXPECT_EQ(label->getLetter(0)->getColor(), (Color3B{255, 153, 51}));
    EXPECT_EQ(label->getLetter(2)->getColor(), (Color3B{255, 0, 0}));
    // Frame 138 is the end: the last letter starts at frame 18 and then has 120 frames, the length
    // of ten colour steps.
    stepFrames(18 + 8 * 12);
    for (int i = 0; i < 4; ++i) {
        // The letter's own colour goes back to white and the label's colour is multiplied in
        // through cascading, so the displayed colour is 200, 100, 50. Leaving the label's colour
        // on the letter itself would tint it twice.
        EXPECT_EQ(label->getLetter(i)->getColor(), Color3B::WHITE) << i;
        EXPECT_EQ(label->getLetter(i)->getDisplayedColor(), (Color3B{200, 100, 50})) << i;
        EXPECT_EQ(label->getLetter(i)->getOpacity(), 255) << i;
    }
}

TEST_F(AnimatedLabelTest, FlyPastCrossesTheScreenAndRemovesTheLabel) {
    // Letter 0 starts last, 0.7 s after the last letter, and its 1.9 s crossing ends at frame 156.
    RefPtr<LabelBMFontAnimated> label = addLabel("ABCD");
    const auto homes = letterPositions(label.get());
    label->flyPastAndRemove();
    // At label scale 1 a screen width is the full 375 units, so the letters wait one screen to the
    // left and finish one screen to the right.
    for (int i = 0; i < 4; ++i) expectNear(label->getLetter(i)->getPosition(), homes[i] - Vec2(375, 0), "before");
    stepFrames(60);
    // The last letter drifts swelling in the middle while letter 0 is still flying in.
    EXPECT_GT(label->getLetter(3)->getPositionX(), label->getLetter(0)->getPositionX() + 50.f);
    EXPECT_GT(label->getLetter(3)->getScale(), 1.f);
    // Letter 0 set off at frame 42 and is only 18 frames into its crossing, so its swelling has
    // not begun.
    EXPECT_FLOAT_EQ(label->getLetter(0)->getScale(), 1.f);
    // This reaches frame 155, one short of the end, where the label must still be in the scene.
    stepFrames(95);
    EXPECT_EQ(label->getParent(), scene);
    stepFrames(1);
    EXPECT_EQ(label->getParent(), nullptr);
    // The RefPtr keeps the label alive after the scene has dropped it; with a plain pointer,
    // reading the letters here could touch a destroyed object.
    for (int i = 0; i < 4; ++i) expectNear(label->getLetter(i)->getPosition(), homes[i] + Vec2(375, 0), "after");
}

TEST_F(AnimatedLabelTest, JumpsLeaveOneAfterAnotherAndComeBack) {
    LabelBMFontAnimated* label = addLabel("ABC");
    // One letter has no gaps to share the duration among, so this label covers the case where
    // dividing by the letter count minus one would divide by zero.
    LabelBMFontAnimated* single = addLabel("A");
    const auto homes = letterPositions(label);
    const Vec2 singleHome = single->getLetter(0)->getPosition();
    label->animateJump(0.2f, 30.f);  // letters 0.1 s apart, each jump 0.5 s
    single->animateJump(0.2f, 30.f);
    // Half of a 30-frame jump, so letter 0 is at its top. Letters 1 and 2 started at frames 6 and
    // 12 and are 9 and 3 frames into their rise, which is why both are up but letter 2 is lower.
    stepFrames(15);
    expectNear(label->getLetter(0)->getPosition(), homes[0] + Vec2(0, 30), "top of the first jump");
    expectNear(single->getLetter(0)->getPosition(), singleHome + Vec2(0, 30), "a lone letter jumps at once");
    const float rise1 = label->getLetter(1)->getPositionY() - homes[1].y;
    const float rise2 = label->getLetter(2)->getPositionY() - homes[2].y;
    EXPECT_GT(rise2, 0.f);
    EXPECT_LT(rise2, rise1);
    // Frame 42 is the start of letter 2 at frame 12 plus its 30-frame jump, the first moment at
    // which all three are down.
    stepFrames(27);
    for (int i = 0; i < 3; ++i) expectNear(label->getLetter(i)->getPosition(), homes[i], "landed");
}

// The three arguments are the stretching time, the time to spring back and the factor: 12 frames
// out, then 30 frames home.
TEST_F(AnimatedLabelTest, StretchPullsEveryLetterAndSpringsBack) {
    LabelBMFontAnimated* label = addLabel("ABCD");
    const auto homes = letterPositions(label);
    // The expected x is the home x less a quarter of the width, times the factor. In a label 80
    // wide the quarter is 20, so a letter at 40 would be pulled to (40 - 20) * 1.5 = 30. The y
    // does not change.
    const float quarter = 0.25f * label->getContentSize().width;
    label->animateStretchElastic(0.2f, 0.5f, 1.5f);
    stepFrames(12);
    for (int i = 0; i < 4; ++i)
        expectNear(label->getLetter(i)->getPosition(), Vec2((homes[i].x - quarter) * 1.5f, homes[i].y), "stretched");
    stepFrames(30);
    for (int i = 0; i < 4; ++i) expectNear(label->getLetter(i)->getPosition(), homes[i], "back");
}

TEST_F(AnimatedLabelTest, RevealSlidesTheTextOutFromUnderItsFirstLetter) {
    LabelBMFontAnimated* label = addLabel("ABCD");
    const auto homes = letterPositions(label);
    const int z = label->getLetter(0)->getLocalZOrder();
    label->animateInRevealFromLeft(0.5f);
    EXPECT_EQ(label->getLetter(0)->getOpacity(), 255);
    // The other letters start at the first letter's x, so it is lifted ten levels to be drawn over
    // them while they slide out.
    EXPECT_EQ(label->getLetter(0)->getLocalZOrder(), z + 10);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(label->getLetter(i)->getOpacity(), 0) << i;
        // Only x is borrowed from the first letter; each keeps its own y, since glyphs of
        // different heights need not share one.
        EXPECT_EQ(label->getLetter(i)->getPosition(), Vec2(homes[0].x, homes[i].y)) << i;
    }
    // The slide lasts 30 frames. Checking at 29 and again at 30 pins the z order's return to the
    // final frame; sooner, the text would show over the first letter.
    stepFrames(29);
    EXPECT_EQ(label->getLetter(0)->getLocalZOrder(), z + 10);
    stepFrames(1);
    EXPECT_EQ(label->getLetter(0)->getLocalZOrder(), z);
    for (int i = 1; i < 4; ++i) {
        expectNear(label->getLetter(i)->getPosition(), homes[i], "revealed");
        EXPECT_EQ(label->getLetter(i)->getOpacity(), 255) << i;
    }

    // An empty text has no first letter to lift or to take a position from, so the call must
    // return without touching one.
    LabelBMFontAnimated* empty = addLabel("");
    empty->animateInRevealFromLeft(0.5f);
    EXPECT_TRUE(empty->getChildren().empty());
}

TEST_F(AnimatedLabelTest, SpinBringsTheLettersOutOfTheMiddleTurningAgainstTheLabel) {
    LabelBMFontAnimated* label = addLabel("ABCD");
    const auto homes = letterPositions(label);
    const float middle = 0.5f * label->getContentSize().width;
    label->animateInSpin(0.5f, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(label->getLetter(i)->getPosition(), Vec2(middle, homes[i].y)) << i;
        EXPECT_EQ(label->getLetter(i)->getOpacity(), 0) << i;
    }
    stepFrames(30);
    // Two turns are 720 degrees, and the rotation is not wrapped back to 0. The letters end at
    // -720, so the two turns cancel and the text stays upright on its way.
    EXPECT_FLOAT_EQ(label->getRotation(), 720.f);
    for (int i = 0; i < 4; ++i) {
        expectNear(label->getLetter(i)->getPosition(), homes[i], "spun home");
        EXPECT_FLOAT_EQ(label->getLetter(i)->getRotation(), -720.f) << i;
        EXPECT_EQ(label->getLetter(i)->getOpacity(), 255) << i;
    }
}

TEST_F(AnimatedLabelTest, VortexLeavesTheLabelAndThreeTrailsThatGoAfterThreeDurations) {
    // The trails are added as siblings of the label, so a holder of its own lets the test count
    // them: one child before, four during, one after.
    Node* holder = Node::create();
    scene->addChild(holder);
    // The space has no sprite, so getLetter returns null for it and the loops below check before
    // using a letter.
    LabelBMFontAnimated* label = LabelBMFontAnimated::createWithBMFont(tinyBitmapFont(), "ABAB1 BA");
    ASSERT_NE(label, nullptr);
    label->setPosition(120.f, 300.f);
    holder->addChild(label);
    const auto homes = letterPositions(label);

    label->animateInVortex(2.f, 3);
    ASSERT_EQ(holder->getChildrenCount(), 4u);
    // Trail k gets 100 / k in whole numbers, so the third is 33.
    const uint8_t opacities[] = {100, 50, 33};
    for (size_t k = 1; k < 4; ++k) {
        auto* trail = dynamic_cast<LabelBMFontAnimated*>(holder->getChildren()[k]);
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->getOpacity(), opacities[k - 1]);
        EXPECT_EQ(trail->getPosition(), label->getPosition());
        EXPECT_EQ(trail->getString(), label->getString());
        EXPECT_EQ(trail->getMaxLineWidth(), float(int(2.f * label->getContentSize().width)));
    }
    stepFrames(30);
    bool anyMoved = false;
    for (int i = 0; i < label->numLetters(); ++i)
        if (label->getLetter(i)) anyMoved = anyMoved || label->getLetter(i)->getPosition() != homes[i];
    EXPECT_TRUE(anyMoved);

    // Three durations of 2 s are 360 frames. This stops at 359, with all trails still there, and
    // the next single step must remove them together.
    stepFrames(329);
    EXPECT_EQ(holder->getChildrenCount(), 4u);
    stepFrames(1);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getChildren()[0], label);
    for (int i = 0; i < label->numLetters(); ++i)
        if (label->getLetter(i)) expectNear(label->getLetter(i)->getPosition(), homes[i], "whirled home");
    // Long after the trails have gone the label is still in place and fully opaque, so their
    // removal never reaches it.
    stepFrames(300);
    EXPECT_EQ(label->getParent(), holder);
    EXPECT_EQ(label->getOpacity(), 255);

    // Trails need a bitmap font; the long form can ask the label itself to go.
    LabelBMFontAnimated* ttf = addLabel("ABC", holder);
    ttf->animateInVortex(true, true, 1.f, 2);
    // The two children are the first label and this one, so no trail was added. Three durations of
    // 1 s then end at frame 180.
    EXPECT_EQ(holder->getChildrenCount(), 2u);
    stepFrames(179);
    EXPECT_EQ(ttf->getParent(), holder);
    stepFrames(1);
    EXPECT_EQ(holder->getChildrenCount(), 1u);
}

TEST_F(AnimatedLabelTest, VortexLoopsPerLetter) {
    // Loop count 1: even letters make none and stay; odd letters make one (two for multiples of three).
    LabelBMFontAnimated* label = addLabel("ABCDEFG");
    const auto homes = letterPositions(label);
    label->animateInVortex(false, false, 1.f, 1);
    stepFrames(7);  // early in the first loop: no moving letter can be back home yet
    for (int i = 0; i < 7; ++i) {
        const bool still = label->getLetter(i)->getPosition() == homes[i];
        // An odd letter may stand still only if its home is exactly at the label's middle, as can
        // happen to letter 3 of seven.
        EXPECT_EQ(still, i % 2 == 0 || label->getLetter(i)->getPositionX() == 0.5f * label->getContentSize().width) << i;
        // The action count separates such a letter, which is whirling without visible movement,
        // from the even ones, which were given nothing to run.
        EXPECT_EQ(label->getLetter(i)->getNumberOfRunningActions(), i % 2 == 0 ? 0u : 1u) << i;
    }
    stepFrames(120);
    for (int i = 0; i < 7; ++i) expectNear(label->getLetter(i)->getPosition(), homes[i], "back from the whirl");
}

}  // namespace
