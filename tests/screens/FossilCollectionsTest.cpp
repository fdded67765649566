// The fossil gallery: the strip laid out by its map, fragments won in colour and the rest black, the two
// tabs, the scroll to the last fragment won, clear data, close, continue, and the stage-clear view with its
// reveal.

#include <gtest/gtest.h>

#include "state/GameManager.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "screens/FossilCollections.h"
#include "screens/ScreenFixture.h"
#include "screens/ScreenKit.h"
#include "screens/TitleLayer.h"
#include "support/GalleryMap.h"

namespace screentest {
namespace {

// Runs the gallery on a map written for the test, opened over a fossil title. A stored stage is
// the next one to play, so stage n means n - 1 fragments won. Easy holds the strategic collection
// and Normal the panic one.
class FossilCollectionsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The map goes into the asset root, so the base set-up must have run first. A test that
        // needs another map writes it again before it opens the gallery.
        writeMap({});
    }
    void writeMap(const test::GalleryMapSpec& sketch) {
        test::writeGalleryMap(engine::FileUtils::getInstance()->getAssetRoot(), sketch);
    }
    // Stores the next stage of both collections: 1 means nothing won, and 46 means all 45
    // fragments.
    static void store(int strategic, int panic) {
        GameManager::getInstance()->setCurrentFossilStage(strategic, EndlessMode::Easy);
        GameManager::getInstance()->setCurrentFossilStage(panic, EndlessMode::Normal);
    }
    // The gallery over a fossil title, as its gallery button lays it.
    FossilCollections* open(EndlessMode difficulty) {
        GameManager::getInstance()->setGameMode(GameMode::Fossil);
        // The difficulty chosen here decides which of the two collections the gallery opens on.
        GameManager::getInstance()->setCurrentDifficulty(difficulty);
        TitleLayer* title = TitleLayer::createFossilTitle();
        start(title);
        title->galleryTouched(nullptr);
        auto* gallery = static_cast<FossilCollections*>(title->getChildByTag(TitleLayer::kGallery));
        // Lets the 0.2 s opening animation finish, since taps and scale checks need the gallery at
        // rest. The entry event is cleared after it, so tests see only what they cause themselves.
        stepFrames(framesFor(0.2) + 1);
        clearEvents();
        audio().clearCalls();
        return gallery;
    }
    // How many fragments show their own colours, and whether those are exactly the first ones.
    static int inColour(const FossilCollections* gallery) {
        int count = 0;
        for (const engine::Sprite* fragment : gallery->getFragments()) {
            if (fragment->getColor() == engine::Color3B::WHITE) ++count;
            else EXPECT_EQ(fragment->getColor(), engine::Color3B::BLACK);
        }
        for (int k = 0; k < count; ++k) EXPECT_EQ(gallery->getFragments()[k]->getColor(), engine::Color3B::WHITE);
        return count;
    }
    static float scrolled(const FossilCollections* gallery) {
        return gallery->getScrollView()->getScrolledPercentHorizontal();
    }
    // The percent that shows fragment k (1-based) of the fixture strip.
    static int percentFor(const FossilCollections* gallery, int k) {
        return FossilCollections::scrollPercentFor(gallery->getFragments()[k - 1]->getPositionX(),
                                                   gallery->getScrollView()->getInnerContainerSize().width);
    }
};

TEST_F(FossilCollectionsTest, StripFollowsTheMapInItsScrollView) {
    // The map also holds nameless tiles here, and the strip must still come out with exactly 45
    // fragments.
    writeMap({.count = 45, .withNamelessTiles = true});
    FossilCollections* gallery = open(EndlessMode::Easy);
    const auto& fragments = gallery->getFragments();
    ASSERT_EQ(fragments.size(), 45u);
    engine::ScrollView* view = gallery->getScrollView();
    // 82 tiles of 74 px at content scale 2.
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().width, 3034.f);
    const engine::Node* frame = gallery->getChildByTag(FossilCollections::kFrame);
    EXPECT_FLOAT_EQ(view->getViewSize().width, frame->getContentSize().width * 0.9f);
    EXPECT_FLOAT_EQ(view->getViewSize().height, frame->getContentSize().height);
    EXPECT_EQ(view->getLocalZOrder(), 2);
    for (int k = 1; k <= 45; ++k) {
        const engine::Sprite* fragment = fragments[k - 1];
        EXPECT_EQ(fragment->getName(), test::fragmentPicture(k));
        // The fragments hang in the inner container, which is what moves them when the view
        // scrolls.
        EXPECT_EQ(fragment->getParent(), view->getInnerContainer());
        EXPECT_FLOAT_EQ(fragment->getScale(), 2.f);
        // At the object's corner (481 − 459 / 2 up), moved by half its drawn width and 1.5 heights less 120.
        EXPECT_FLOAT_EQ(fragment->getPositionX(), test::fragmentFileX(k) / 2 + 32.f);
        // 96 is 1.5 times the drawn height of 64, a fragment of 32 points at scale 2, so every
        // fragment stands at 227.5.
        EXPECT_FLOAT_EQ(fragment->getPositionY(), 251.5f - 120.f + 96.f);
    }
}

TEST_F(FossilCollectionsTest, FrameTabsAndBottomRowStandAroundTheStrip) {
    FossilCollections* gallery = open(EndlessMode::Easy);
    EXPECT_EQ(gallery->getContentSize(), engine::Size(375, 667));
    EXPECT_EQ(gallery->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    const engine::Node* frame = gallery->getChildByTag(FossilCollections::kFrame);
    // popup_frame.png is 240 x 260 points in the fixture.
    EXPECT_EQ(frame->getContentSize(), engine::Size(360, 455));
    const engine::Rect box = frame->getBoundingBox();
    const engine::Node* tabs = gallery->getChildByTag(FossilCollections::kTabs);
    // The tabs and the bottom row are placed from the edges of the frame as drawn, so a change to
    // the frame's size moves both.
    EXPECT_FLOAT_EQ(tabs->getPositionY(), box.getMaxY() + gallery->getStrategicTab()->getBoundingBox().size.height * 0.6f);
    EXPECT_FLOAT_EQ(gallery->getStrategicTab()->getScale(), 0.85f);
    const engine::Menu* row = gallery->getBottomRow();
    EXPECT_FLOAT_EQ(row->getPositionY(), box.getMinY() - gallery->getContinueButton()->getBoundingBox().size.height * 0.5f);
    std::vector<std::string> labels;
    for (const char* text : {"CLOSE", "COUNTINUE TO NEXT FRAGMENT", "CLEAR\nDATA"}) {
        // The cast only takes away the const this test added to its own pointer.
        engine::MenuItem* item = findButton(const_cast<engine::Menu*>(row), text);
        ASSERT_NE(item, nullptr) << text;
        EXPECT_FLOAT_EQ(item->getScale(), 1.1f);
    }
    // The three buttons fit the screen.
    const engine::Rect first = ScreenKit::worldBox(row->getChildren().front());
    const engine::Rect last = ScreenKit::worldBox(row->getChildren().back());
    EXPECT_GE(first.getMinX(), 0.f);
    EXPECT_LE(last.getMaxX(), 375.f);
}

TEST_F(FossilCollectionsTest, NothingWonShowsEveryFragmentBlackFromTheStart) {
    store(1, 1);
    FossilCollections* gallery = open(EndlessMode::Easy);
    EXPECT_EQ(inColour(gallery), 0);
    EXPECT_FLOAT_EQ(scrolled(gallery), 0.f);
    EXPECT_TRUE(gallery->getContinueButton()->isVisible());
    // The tab of the collection on show is the disabled one, so it cannot be tapped again.
    EXPECT_FALSE(gallery->getStrategicTab()->isEnabled());
    EXPECT_TRUE(gallery->getPanicTab()->isEnabled());
}

TEST_F(FossilCollectionsTest, EveryFragmentWonHidesContinueAndScrollsToTheLast) {
    // 46 is one past the last stage: all 45 fragments are won and there is no next one to continue
    // to.
    store(46, 1);
    FossilCollections* gallery = open(EndlessMode::Easy);
    EXPECT_EQ(inColour(gallery), 45);
    EXPECT_FALSE(gallery->getContinueButton()->isVisible());
    EXPECT_NEAR(scrolled(gallery), static_cast<float>(percentFor(gallery, 45)), 0.01f);
}

// Stages 10 and 5 give 9 and 4 coloured fragments, different enough to tell which collection is on
// show.
TEST_F(FossilCollectionsTest, TabsSwitchCollectionsAndDisableTheOneShown) {
    store(10, 5);
    FossilCollections* gallery = open(EndlessMode::Easy);
    EXPECT_EQ(inColour(gallery), 9);
    EXPECT_NEAR(scrolled(gallery), static_cast<float>(percentFor(gallery, 9)), 0.01f);
    tapNode(gallery->getPanicTab());
    // The scroll to the last fragment won needs a moment after a tab switch, so the position is
    // compared only after these frames.
    stepFrames(framesFor(0.1) + 1);
    // A tab changes the game's current difficulty itself and not just the gallery's view.
    EXPECT_EQ(GameManager::getInstance()->getCurrentDifficulty(), EndlessMode::Normal);
    EXPECT_EQ(inColour(gallery), 4);
    EXPECT_FALSE(gallery->getPanicTab()->isEnabled());
    EXPECT_TRUE(gallery->getStrategicTab()->isEnabled());
    EXPECT_NEAR(scrolled(gallery), static_cast<float>(percentFor(gallery, 4)), 0.01f);
    // Tabs play nothing and log nothing.
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(events().empty());
    tapNode(gallery->getStrategicTab());
    EXPECT_EQ(inColour(gallery), 9);
}

TEST_F(FossilCollectionsTest, ClearDataResetsOnlyTheCollectionShown) {
    store(10, 7);
    FossilCollections* gallery = open(EndlessMode::Easy);
    engine::MenuItem* clear = findButton(gallery->getBottomRow(), "CLEAR\nDATA");
    tapNode(clear);
    // Clearing puts the stage back to 1, not 0, because it stores the next stage to play.
    EXPECT_EQ(GameManager::getInstance()->GetCurrentFossilStage(EndlessMode::Easy), 1);
    EXPECT_EQ(GameManager::getInstance()->GetCurrentFossilStage(EndlessMode::Normal), 7);
    EXPECT_EQ(inColour(gallery), 0);
    // With nothing left to clear in this collection the button goes out of use.
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_EQ(events(), std::vector<std::string>{"FossilCollections_ClearData"});
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    // The panic collection is as it was.
    tapNode(gallery->getPanicTab());
    EXPECT_EQ(inColour(gallery), 6);
}

TEST_F(FossilCollectionsTest, CloseShrinksTheGalleryAndLeavesTheTitleWorking) {
    FossilCollections* gallery = open(EndlessMode::Easy);
    // The title is kept before closing, because the gallery must not be used once it has removed
    // itself.
    engine::Node* title = gallery->getParent();
    tapNode(findButton(gallery->getBottomRow(), "CLOSE"));
    EXPECT_EQ(events(), std::vector<std::string>{"FossilCollections_BackTouched"});
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    // One frame short of the 0.2 s the gallery is still a child and close to 0.8: it shrinks to
    // that size and is then removed, not down to nothing.
    stepFrames(framesFor(0.2) - 1);
    ASSERT_EQ(title->getChildByTag(TitleLayer::kGallery), gallery);
    EXPECT_NEAR(gallery->getScale(), 0.8f, 0.02f);
    stepFrames(2);
    EXPECT_EQ(title->getChildByTag(TitleLayer::kGallery), nullptr);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(runningClass(), "TitleLayer");
}

TEST_F(FossilCollectionsTest, ContinueStartsTheNextFossilStageAfterTheAdCheck) {
    store(3, 1);
    FossilCollections* gallery = open(EndlessMode::Easy);
    tapNode(gallery->getContinueButton());
    EXPECT_FALSE(gallery->getContinueButton()->isEnabled());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    const std::vector<std::string> sent = events();
    // The event is searched for and not compared as a whole list, since the ad check may send
    // events of its own around it.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "FossilCollections_ContinueTouched"), sent.end());
    EXPECT_EQ(runningClass(), "FossilGameScene");
    EXPECT_EQ(finishTransition(), framesFor(0.5));
}

TEST_F(FossilCollectionsTest, EnteringIsLogged) {
    GameManager::getInstance()->setGameMode(GameMode::Fossil);
    // Sets up the title itself, because open() clears the entry event this test is after.
    TitleLayer* title = TitleLayer::createFossilTitle();
    start(title);
    clearEvents();
    title->galleryTouched(nullptr);
    EXPECT_EQ(events(), std::vector<std::string>{"FossilCollections_Enter"});
}

// --- The stage-clear view ---------------------------------------------------------------------------

class StageClearGalleryTest : public FossilCollectionsTest {
protected:
    // Shows the gallery as it appears after a cleared stage, over a plain scene with no title
    // beneath. The stage is stored before the gallery is made, and lockDifficutly() comes last,
    // once it is in the scene. No frames are stepped, so a test can count the reveal from its
    // first frame.
    FossilCollections* lockedAt(int stage) {
        GameManager::getInstance()->setGameMode(GameMode::Fossil);
        GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Easy);
        GameManager::getInstance()->setCurrentFossilStage(stage, EndlessMode::Easy);
        engine::Scene* game = engine::Scene::create();
        start(game);
        FossilCollections* gallery = FossilCollections::create();
        gallery->setPosition(375.f / 2, 667.f / 2);
        game->addChild(gallery, 20, 20);
        gallery->lockDifficutly(stage);
        clearEvents();
        audio().clearCalls();
        return gallery;
    }
};

TEST_F(StageClearGalleryTest, TheFragmentJustWonPulsesThreeTimesThenIsRevealed) {
    FossilCollections* gallery = lockedAt(4);
    // Stage 4 means three fragments won. The third, at index 2, is the new one and starts black,
    // while the second already has its colours.
    engine::Sprite* won = gallery->getFragments()[2];
    EXPECT_EQ(won->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(gallery->getFragments()[1]->getColor(), engine::Color3B::WHITE);
    // Held here: it removes itself at the end of its pulses.
    engine::RefPtr<engine::Sprite> glow = gallery->getRevealGlow();
    ASSERT_NE(glow.get(), nullptr);
    EXPECT_EQ(glow->getParent(), won);
    EXPECT_EQ(glow->getLocalZOrder(), -1);
    EXPECT_EQ(glow->getSpriteFrameName(), "fossil_01_3_blur.png");
    EXPECT_FLOAT_EQ(glow->getScale(), 1.1f);
    // The middle of the fragment in its own points, half of 32 each way.
    EXPECT_EQ(glow->getPosition(), engine::Vec2(16, 16));
    // Three pulses of 0.5 s down to 100 and 0.5 s up to 250.
    std::vector<int> lows;
    // Steps through all 180 frames one at a time, so the moments of lowest opacity can be noted
    // exactly. A pulse takes 60 frames with its low in the middle, hence 30, 90 and 150, and the
    // fragment must stay black throughout.
    for (int frame = 1; frame <= framesFor(3.0); ++frame) {
        stepFrames(1);
        if (glow->getOpacity() == 100) lows.push_back(frame);
        EXPECT_EQ(won->getColor(), engine::Color3B::BLACK) << frame;
    }
    EXPECT_EQ(lows, (std::vector<int>{30, 90, 150}));
    // The glow goes, and the fragment turns to its colours over 0.5 s.
    stepFrames(1);
    EXPECT_EQ(won->getChildren().size(), 0u);
    EXPECT_EQ(gallery->getRevealGlow(), nullptr);
    // Halfway through the turn to colour the red part must lie strictly between black and white,
    // which shows a gradual change and not a jump.
    stepFrames(framesFor(0.25));
    EXPECT_GT(won->getColor().r, 0);
    EXPECT_LT(won->getColor().r, 255);
    stepFrames(framesFor(0.25) + 1);
    EXPECT_EQ(won->getColor(), engine::Color3B::WHITE);
}

TEST_F(StageClearGalleryTest, TheViewHasNoTabsAndLeadsBackOrOn) {
    // Stage 1 is the edge case with no fragment before it, stage 4 the ordinary one.
    for (int stage : {1, 4}) {
        SCOPED_TRACE(stage);
        FossilCollections* gallery = lockedAt(stage);
        EXPECT_FALSE(gallery->getChildByTag(FossilCollections::kTabs)->isVisible());
        engine::Menu* row = gallery->getBottomRow();
        EXPECT_TRUE(row->isVisible());
        EXPECT_EQ(row->getTag(), FossilCollections::kBottomRow);
        // Two buttons instead of the three of the ordinary gallery: clearing the data is not
        // offered here.
        EXPECT_EQ(row->getChildren().size(), 2u);
        EXPECT_NE(findButton(row, "CLOSE"), nullptr);
        EXPECT_EQ(findButton(row, "COUNTINUE TO NEXT FRAGMENT"), gallery->getLockedContinueButton());
        EXPECT_TRUE(gallery->getLockedContinueButton()->isVisible());
        if (stage == 1) {
            // Nothing was won before stage 1: no glow, every fragment black.
            EXPECT_EQ(gallery->getRevealGlow(), nullptr);
            EXPECT_EQ(inColour(gallery), 0);
        }
    }
}

TEST_F(StageClearGalleryTest, CloseGoesBackToTheFossilTitle) {
    FossilCollections* gallery = lockedAt(4);
    // In this view CLOSE changes the scene, whereas over a title it only shrinks the gallery away.
    tapNode(findButton(gallery->getBottomRow(), "CLOSE"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    const std::vector<std::string> sent = events();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "FossilCollections_BackTouched"), sent.end());
    EXPECT_EQ(runningClass(), "TitleLayer");
    EXPECT_EQ(finishTransition(), framesFor(0.3));
    EXPECT_TRUE(static_cast<TitleLayer*>(running())->isFossilTitle());
}

TEST_F(StageClearGalleryTest, ContinueLeadsToTheNextStageUnlessEveryFragmentIsWon) {
    // All 45 are won, so there is no stage to lead on to, but the last fragment still gets its
    // reveal.
    FossilCollections* gallery = lockedAt(46);
    EXPECT_FALSE(gallery->getLockedContinueButton()->isVisible());
    // The 45th is being revealed.
    EXPECT_EQ(inColour(gallery), 44);
    EXPECT_NE(gallery->getRevealGlow(), nullptr);
    // A fresh view on a new scene; the first one has no continue button to tap.
    gallery = lockedAt(5);
    tapNode(gallery->getLockedContinueButton());
    EXPECT_EQ(runningClass(), "FossilGameScene");
}

TEST_F(StageClearGalleryTest, TheBackKeyIsTheCloseOfTheViewShown) {
    auto press = [this] {
        // Press and release are queued together and handled in one frame, as a quick tap on the
        // key would be.
        director()->queueKey(engine::KeyCode::Escape, true);
        director()->queueKey(engine::KeyCode::Escape, false);
        stepFrames(1);
    };
    // Over the title: the gallery shrinks away and the title stays.
    FossilCollections* gallery = open(EndlessMode::Easy);
    engine::Node* title = gallery->getParent();
    press();
    EXPECT_EQ(events(), std::vector<std::string>{"FossilCollections_BackTouched"});
    stepFrames(framesFor(0.2) + 1);
    EXPECT_EQ(title->getChildByTag(TitleLayer::kGallery), nullptr);
    EXPECT_EQ(runningClass(), "TitleLayer");
    // After a cleared stage: back to the fossil title.
    lockedAt(4);
    press();
    EXPECT_EQ(runningClass(), "TitleLayer");
    EXPECT_EQ(finishTransition(), framesFor(0.3));
}

// --- Maps that do not hold what the gallery expects ---------------------------------------------------

TEST_F(FossilCollectionsTest, AStoredStagePastTheStripScrollsToItsLastFragment) {
    // The strip is shorter than the stored progress: 45 fragments won, but only 3 in the map.
    // Colouring and scrolling must stop at the third and not index past the end.
    writeMap({.count = 3});
    store(46, 1);
    FossilCollections* gallery = open(EndlessMode::Easy);
    ASSERT_EQ(gallery->getFragments().size(), 3u);
    EXPECT_EQ(inColour(gallery), 3);
    EXPECT_NEAR(scrolled(gallery), static_cast<float>(percentFor(gallery, 3)), 0.01f);
}

TEST_F(FossilCollectionsTest, AMapWithoutFossilsGivesAnEmptyStrip) {
    writeMap({.count = 5, .withFossilGroup = false});
    store(4, 1);
    FossilCollections* gallery = open(EndlessMode::Easy);
    EXPECT_TRUE(gallery->getFragments().empty());
    EXPECT_FLOAT_EQ(scrolled(gallery), 0.f);
    // With an empty strip there is no third fragment to reveal, so the call has to pass without a
    // glow.
    gallery->lockDifficutly(4);
    EXPECT_EQ(gallery->getRevealGlow(), nullptr);
}

TEST(FossilStripTest, ScrollPercentIsTruncatedTowardZero) {
    // The middle of the strip gives 49 and not 50, so the percent is more than plain x over width.
    // Tests above use percentFor() and would follow a changed formula; this line would not.
    EXPECT_EQ(FossilCollections::scrollPercentFor(1517.f, 3034.f), 49);
    EXPECT_EQ(FossilCollections::scrollPercentFor(20.f, 3034.f), 0);
    // A strip without width gives 0 instead of a division by zero.
    EXPECT_EQ(FossilCollections::scrollPercentFor(100.f, 0.f), 0);
}

}  // namespace
}  // namespace screentest
