// The animated label's per-letter setters and its three runners: refused indices, the one-letter cases, the
// timing of the sequential runners and the completion callback with the label's removal.

#include <functional>

#include "engine/Actions.h"
#include "screens/AnimatedLabelFixture.h"

using namespace engine;
using labeltest::AnimatedLabelTest;

namespace {

// A snapshot of one letter for comparing before and after. The defaulted equality compares floats
// exactly, so even a tiny drift counts as a change. Colour is not part of it and has to be checked
// separately.
struct LetterLook {
    float scale, rotation;
    uint8_t opacity;
    Vec2 position;
    // Catches an action that was started on the letter but has not changed anything visible yet.
    size_t actions;
    bool operator==(const LetterLook&) const = default;
};

// Entry i belongs to letter i. Each letter is used without a null check, so call this only for
// texts whose characters all have sprites, that is, without spaces.
std::vector<LetterLook> looks(LabelBMFontAnimated* label) {
    std::vector<LetterLook> all;
    for (int i = 0; i < label->numLetters(); ++i) {
        Sprite* letter = label->getLetter(i);
        all.push_back({letter->getScale(), letter->getRotation(), letter->getOpacity(), letter->getPosition(),
                       letter->getNumberOfRunningActions()});
    }
    return all;
}

TEST_F(AnimatedLabelTest, CreationGivesTheAnimatedClassOrNull) {
    LabelBMFontAnimated* ttf = LabelBMFontAnimated::createWithTTF("Round Clear Bonus", enginetest::dejaVuSans(), 36.f,
                                                                   Size(300, 0), TextHAlignment::CENTER);
    ASSERT_NE(ttf, nullptr);
    EXPECT_STREQ(ttf->getClassName(), "LabelBMFontAnimated");
    // Spaces count as letters: 5 + 1 + 5 + 1 + 5 = 17. Indices therefore follow the text, even
    // where a character has no sprite.
    EXPECT_EQ(ttf->numLetters(), 17);
    EXPECT_EQ(ttf->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(ttf->getDimensions(), Size(300, 0));

    LabelBMFontAnimated* bitmap = LabelBMFontAnimated::createWithBMFont(tinyBitmapFont(), "AB BA", TextHAlignment::CENTER, 40);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->isBitmapFont());
    EXPECT_EQ(bitmap->getMaxLineWidth(), 40.f);
    EXPECT_EQ(bitmap->getLetter(2), nullptr);  // the space has no sprite

    // A font that cannot be loaded gives null instead of a label without letters, so callers have
    // to check the result.
    EXPECT_EQ(LabelBMFontAnimated::createWithTTF("x", "no-such-font.ttf", 20.f), nullptr);
    EXPECT_EQ(LabelBMFontAnimated::createWithBMFont("no-such-font.fnt", "x"), nullptr);
}

TEST_F(AnimatedLabelTest, IndicesOutsideTheTextAreLoggedAndChangeNothing) {
    struct Setter {
        const char* message;
        std::function<void(LabelBMFontAnimated*, int)> call;
    };
    const Setter setters[] = {
        {"LabelBMFontAnimated - Could not set character sprite scale, index out of bounds",
         [](LabelBMFontAnimated* l, int i) { l->setCharScale(i, 3.f); }},
        {"LabelBMFontAnimated - Could not set character sprite opacity, index out of bounds",
         [](LabelBMFontAnimated* l, int i) { l->setCharOpacity(i, 100.f); }},
        {"LabelBMFontAnimated - Could not set character sprite rotation, index out of bounds",
         [](LabelBMFontAnimated* l, int i) { l->setCharRotation(i, 45.f); }},
        {"LabelBMFontAnimated::runActionOnSpriteAtIndex - index out of bounds",
         [](LabelBMFontAnimated* l, int i) { l->runActionOnSpriteAtIndex(i, MoveBy::create(0.1f, Vec2(40, 0))); }},
    };
    // Every setter gets a fresh label, so a letter changed by one cannot disturb the snapshot of
    // the next.
    for (const Setter& setter : setters) {
        LabelBMFontAnimated* label = addLabel("ABCDEFGHIJ");
        const auto before = looks(label);
        // With ten letters, 20 is far outside, 10 is the first index past the end, where an
        // off-by-one would slip through, and -1 needs a lower bound as well.
        for (int index : {20, 10, -1}) setter.call(label, index);
        // Ten frames outlast the 0.1 s move, so an action wrongly started on some letter would
        // show in its position.
        stepFrames(10);
        EXPECT_EQ(logged(setter.message), 3u) << setter.message;
        EXPECT_TRUE(looks(label) == before) << setter.message;

        // The last index is inside: it does change that letter, and logs nothing more.
        setter.call(label, 9);
        stepFrames(10);
        EXPECT_EQ(logged(setter.message), 3u) << setter.message;
        // The values passed (scale 3, opacity 100, 45 degrees, a move of 40) all differ from a
        // fresh letter's look, so an accepted call must show.
        EXPECT_FALSE(looks(label)[9] == before[9]) << setter.message;
        EXPECT_TRUE(looks(label)[8] == before[8]) << setter.message;
    }
    // Four setters with three refused indices each make 12 lines, so nothing else was logged along
    // the way.
    EXPECT_EQ(log.lines.size(), 12u);
}

// Fractions are cut off, not rounded: 100.7 gives 100 and 0.4 gives 0. Values outside 0 to 255
// stop at the nearest end. Clamping has to come before the conversion, because turning an
// out-of-range float into uint8_t is undefined in C++.
TEST_F(AnimatedLabelTest, OpacityIsClampedToWholeValues) {
    LabelBMFontAnimated* label = addLabel("AB");
    const std::pair<float, uint8_t> cases[] = {{100.7f, 100}, {300.f, 255}, {-5.f, 0}, {255.f, 255}, {0.4f, 0}};
    for (const auto& [given, stored] : cases) {
        label->setCharOpacity(1, given);
        EXPECT_EQ(label->getLetter(1)->getOpacity(), stored) << given;
    }
    label->setAllCharsOpacity(77.f);
    EXPECT_EQ(label->getLetter(0)->getOpacity(), 77);
    EXPECT_EQ(label->getLetter(1)->getOpacity(), 77);
}

// The runner spaces letters by the gaps between them and refuses a text with fewer than two. It
// still makes the single letter visible in its resting colour, but runs no action, makes no
// callback and leaves the label in the scene even though removal was asked for.
TEST_F(AnimatedLabelTest, SequentialRunnerOnOneLetterOnlyShowsIt) {
    // Cascading labels show their colour through white letters; a label that does not cascade gives its own.
    const std::pair<bool, Color3B> cases[] = {{true, Color3B::WHITE}, {false, (Color3B{10, 20, 30})}};
    for (const auto& [cascade, rest] : cases) {
        LabelBMFontAnimated* label = addLabel("A");
        label->setCascadeColorEnabled(cascade);
        label->setColor((Color3B{10, 20, 30}));
        Sprite* letter = label->getLetter(0);
        // The letter is hidden and painted red first, so that each value expected after the call
        // has to be written by the runner.
        letter->setScale(0.f);
        letter->setOpacity(0);
        letter->setColor(Color3B::RED);
        const Vec2 home = letter->getPosition();
        int calls = 0;
        label->runActionOnAllSpritesSequentially(MoveBy::create(0.1f, Vec2(50, 0)), 0.5f, true, [&] { ++calls; });
        // The log runs on through both passes, so the message has been seen once after the
        // cascading label and twice after the other.
        EXPECT_EQ(logged("LabelBMFontAnimated - runActionOnAllSpritesSequentially() requires at least 2 children to operate"),
                  cascade ? 1u : 2u);
        EXPECT_EQ(letter->getScale(), 1.f);
        EXPECT_EQ(letter->getOpacity(), 255);
        EXPECT_EQ(letter->getColor(), rest);
        // The displayed colour is the same in both cases: white multiplied by the label's colour,
        // or the label's colour held by the letter itself.
        EXPECT_EQ(letter->getDisplayedColor(), (Color3B{10, 20, 30}));
        // 90 frames are 1.5 s, well past the 0.5 s spread and the 0.1 s move, so a late callback
        // or removal would be noticed.
        stepFrames(90);
        EXPECT_EQ(letter->getPosition(), home);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(label->getParent(), scene);
    }
}

// Unlike the forward runner, the reverse one does not even show the letter: it logs and returns,
// and the red stays.
TEST_F(AnimatedLabelTest, ReverseRunnerOnOneLetterDoesNothing) {
    LabelBMFontAnimated* label = addLabel("A");
    Sprite* letter = label->getLetter(0);
    letter->setScale(0.f);
    letter->setColor(Color3B::RED);
    int calls = 0;
    label->runActionOnAllSpritesSequentiallyReverse(MoveBy::create(0.1f, Vec2(50, 0)), 0.5f, true, [&] { ++calls; });
    EXPECT_EQ(logged("LabelBMFontAnimated - runActionOnAllSpritesSequentiallyReverse() requires at least 2 children to operate"),
              1u);
    // Taken after the call, so the comparison below covers what happens during the 90 frames that
    // follow.
    const auto before = looks(label);
    stepFrames(90);
    EXPECT_TRUE(looks(label) == before);
    // The snapshot holds no colour, so this is checked on its own.
    EXPECT_EQ(letter->getColor(), Color3B::RED);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(label->getParent(), scene);
}

TEST_F(AnimatedLabelTest, AllAtOnceCallsBackOnceAfterTheLastLetterThenRemovesTheLabel) {
    // A trailing space has no sprite: the last letter that has one carries the callback.
    for (const char* text : {"AB C", "AB C "}) {
        // The label is removed on frame 30 while its letters are still read afterwards; the RefPtr
        // keeps it alive until the end of the pass.
        RefPtr<LabelBMFontAnimated> label = addLabel(text);
        int calls = 0;
        bool everyLetterDone = false;
        Node* parentAtCall = nullptr;
        label->runActionOnAllSprites(ScaleTo::create(0.5f, 2.f), true, [&] {
            ++calls;
            // Records where the label was at the moment of the call. The callback must run before
            // the removal, so that it can still use the label in its scene.
            parentAtCall = label->getParent();
            everyLetterDone = true;
            // Index 2 is the space and has no sprite, so only 0, 1 and 3 are read. All must have
            // reached scale 2, which means the callback may not run before the other letters have
            // had their last step.
            for (int i : {0, 1, 3}) everyLetterDone = everyLetterDone && label->getLetter(i)->getScale() == 2.f;
        });
        // The 0.5 s scaling ends on frame 30, so nothing may have happened at 29.
        stepFrames(29);
        EXPECT_EQ(calls, 0) << text;
        EXPECT_EQ(label->getParent(), scene) << text;
        stepFrames(1);
        EXPECT_EQ(calls, 1) << text;
        EXPECT_TRUE(everyLetterDone) << text;
        EXPECT_EQ(parentAtCall, scene) << text;
        EXPECT_EQ(label->getParent(), nullptr) << text;
        stepFrames(60);
        EXPECT_EQ(calls, 1) << text;
    }

    // Without removal the label stays; with an empty text nothing runs at all.
    LabelBMFontAnimated* kept = addLabel("AB");
    int keptCalls = 0;
    kept->runActionOnAllSprites(ScaleTo::create(0.1f, 2.f), false, [&] { ++keptCalls; });
    // The callback and the removal both ride on a letter's action. Without letters neither can
    // happen, so the label stays although removal was requested.
    LabelBMFontAnimated* empty = addLabel("");
    int emptyCalls = 0;
    empty->runActionOnAllSprites(ScaleTo::create(0.1f, 2.f), true, [&] { ++emptyCalls; });
    stepFrames(30);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(kept->getParent(), scene);
    EXPECT_EQ(emptyCalls, 0);
    EXPECT_EQ(empty->getParent(), scene);
}

// Five letters have four gaps, so 0.4 s gives 0.1 s each. The last one starts at frame 24 and
// finishes at frame 30, when the callback and the removal fall on the same frame.
TEST_F(AnimatedLabelTest, SequentialRunnersSpreadTheLettersOverTheDuration) {
    // Five letters over 0.4 s: one starts every 6 frames and scales for 6 more; the carrier calls back at the end.
    struct Runner {
        const char* name;
        bool reverse;
    };
    for (const Runner& runner : {Runner{"sequential", false}, Runner{"reverse", true}}) {
        RefPtr<LabelBMFontAnimated> label = addLabel("ABCDE");
        // Red and opacity 40 mark the letters, so a reset to the label's look can be told from a
        // letter left alone.
        for (int i = 0; i < 5; ++i) label->getLetter(i)->setColor(Color3B::RED);
        label->setAllCharsOpacity(40.f);
        int calls = 0;
        auto callback = [&] { ++calls; };
        if (runner.reverse)
            label->runActionOnAllSpritesSequentiallyReverse(ScaleTo::create(0.1f, 2.f), 0.4f, true, callback);
        else
            label->runActionOnAllSpritesSequentially(ScaleTo::create(0.1f, 2.f), 0.4f, true, callback);
        for (int frame = 1; frame <= 30; ++frame) {
            stepFrames(1);
            EXPECT_EQ(calls, frame == 30 ? 1 : 0) << runner.name << " frame " << frame;
            EXPECT_EQ(label->getParent() == nullptr, frame == 30) << runner.name << " frame " << frame;
            for (int i = 0; i < 5; ++i) {
                // Place in the starting order: going in reverse, letter 4 has place 0 and letter 0
                // has place 4.
                const int order = runner.reverse ? 4 - i : i;
                // A letter starts at 6 times its place and needs 6 frames more: place 0 is done at
                // frame 6, place 2 at 18, place 4 at 30.
                const bool done = frame >= 6 * order + 6;
                // Exact equality works in both directions here: the scale must be 2 from the
                // finishing frame on and must not reach it earlier.
                EXPECT_EQ(label->getLetter(i)->getScale() == 2.f, done) << runner.name << " letter " << i << " frame " << frame;
                // The forward runner puts each finished letter back in the label's look; the reverse one does not.
                const bool reset = done && !runner.reverse;
                EXPECT_EQ(label->getLetter(i)->getOpacity(), reset ? 255 : 40) << runner.name << " letter " << i;
                EXPECT_EQ(label->getLetter(i)->getColor(), reset ? Color3B::WHITE : Color3B::RED) << runner.name;
            }
        }
        stepFrames(30);
        EXPECT_EQ(calls, 1) << runner.name;
    }
}

TEST_F(AnimatedLabelTest, ActionsOnSpritesAndStopping) {
    LabelBMFontAnimated* label = addLabel("A B");
    const auto homes = letterPositions(label);
    // Index 2 is the B, because the space takes index 1.
    label->runActionOnSpriteAtIndex(2, MoveBy::create(0.5f, Vec2(30, 0)));
    label->runActionOnSpriteAtIndex(1, MoveBy::create(0.5f, Vec2(30, 0)));  // the space: nothing to move, no log
    stepFrames(30);
    labeltest::expectNear(label->getLetter(2)->getPosition(), homes[2] + Vec2(30, 0), "moved letter");
    EXPECT_EQ(label->getLetter(0)->getPosition(), homes[0]);

    label->runActionOnAllSprites(MoveBy::create(1.f, Vec2(0, 60)));
    // Only a quarter of the 1 s move has run, so the actions are stopped in mid-flight.
    stepFrames(15);
    label->stopActionsOnAllSprites();
    const auto stopped = letterPositions(label);
    stepFrames(60);
    // Stopping leaves the letters where they are: for 60 more frames they neither finish the move
    // nor return home.
    EXPECT_EQ(letterPositions(label), stopped);
    EXPECT_GT(stopped[0].y, homes[0].y);
    EXPECT_TRUE(log.lines.empty());

    label->offsetAllCharsPositionBy(Vec2(-5, 7));
    // The offset is added to where the letter stands now, not to its home position in the text.
    labeltest::expectNear(label->getLetter(0)->getPosition(), stopped[0] + Vec2(-5, 7), "offset letter");
    label->setAllCharsRotation(30.f);
    label->setAllCharsScale(0.5f);
    EXPECT_EQ(label->getLetter(2)->getRotation(), 30.f);
    EXPECT_EQ(label->getLetter(2)->getScale(), 0.5f);
}

}  // namespace
