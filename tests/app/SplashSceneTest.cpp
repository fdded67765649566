/*
 * Checks the splash screen: which sheets it requests, when it moves on to the mode selection, and
 * how it places its pictures on different frames. The timing tests use a splash that only records
 * its requests, so the test itself reports each sheet through loadingCallBack; another test lets
 * the real loader thread do the work. Time passes only by stepping frames, 60 to the second. The
 * asset root points at test fixtures while a test runs and is put back afterwards.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameTestSupport.h"
#include "engine/RecordingAudio.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "screens/SplashScene.h"

namespace {

using gametest::GameTest;

const std::string kFixtures = std::string(PELLOMAR_SOURCE_DIR) + "/tests/app/fixtures";

// A splash whose sheets arrive when the test says so, in the order it chooses.
class ManualSplash : public SplashScene {
public:
    // Creates the derived class, so that the override of loadSheet below is the one the splash
    // calls.
    static ManualSplash* create() { return engine::createRef<ManualSplash>(); }
    std::vector<std::string> requested;

protected:
    // Keeps the names in the order of the requests, which is compared with sheetTextures().
    // Nothing is loaded, so the loaded count rises only when the test calls loadingCallBack.
    void loadSheet(const std::string& textureName) override { requested.push_back(textureName); }
};

class SplashSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The old root has to be read before it is replaced, since TearDown restores it from here.
        previousRoot_ = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(kFixtures);
        useFrame(750, 1334);
    }
    void TearDown() override {
        // The queue is drained first, so that no pending load delivers a texture after the caches
        // have been emptied.
        engine::TextureCache::getInstance()->waitForQueue();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::FileUtils::getInstance()->setAssetRoot(previousRoot_);
        GameTest::TearDown();
    }
    void useFrame(float width, float height) {
        engine::Director::getInstance()->setFrameSize(width, height);
        GameApp::applyResolution(width, height);
    }
    bool onModeSelection() const { return runningScene() && runningScene()->getName() == "SelectGameMode"; }

    std::string previousRoot_;
};

TEST_F(SplashSceneTest, ChangesSceneOnce1Point9SecondsAfterTheLastSheetWhateverTheOrder) {
    // next_permutation stops after the last order in sorted sequence, so starting from the sorted
    // one makes the loop cover all six.
    std::array<int, 3> order = {0, 1, 2};
    do {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        engine::Director::reset();
        log_.clear();
        ManualSplash* splash = ManualSplash::create();
        runFirstScene(splash);
        ASSERT_EQ(splash->requested, SplashScene::sheetTextures());
        EXPECT_EQ(splash->getToLoadCount(), 3);

        // The first two arrive a few frames apart; nothing happens however long the third takes.
        splash->loadingCallBack(nullptr, splash->requested[order[0]]);
        frames(3);
        splash->loadingCallBack(nullptr, splash->requested[order[1]]);
        // 200 frames are more than the 114 of the delay, so a timer started by the second sheet
        // would already have changed the scene.
        frames(200);
        ASSERT_EQ(runningScene(), splash);

        splash->loadingCallBack(nullptr, splash->requested[order[2]]);
        EXPECT_EQ(splash->getLoadedCount(), 3);
        frames(113);  // 1.9 s is 114 frames
        EXPECT_EQ(runningScene(), splash);
        frames(1);
        EXPECT_TRUE(onModeSelection());
        // A second change triggered by a leftover timer would have time to show up in these
        // frames.
        frames(300);
        EXPECT_TRUE(onModeSelection());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(SplashSceneTest, FadesToTheModeSelectionScreenInAThirdOfASecond) {
    ManualSplash* splash = ManualSplash::create();
    runFirstScene(splash);
    for (const std::string& sheet : splash->requested) splash->loadingCallBack(nullptr, sheet);
    // The delay of 1.9 s ends on this frame and the fade begins. The running scene is already
    // reported as the new screen at this point, so the end of the fade has to be read from the
    // director.
    frames(114);
    ASSERT_TRUE(engine::Director::getInstance()->isInTransition());
    int fadeFrames = 0;
    while (engine::Director::getInstance()->isInTransition() && fadeFrames < 100) {
        frames(1);
        ++fadeFrames;
    }
    EXPECT_NEAR(fadeFrames, 18, 1);  // 0.3 s
}

TEST_F(SplashSceneTest, LoadsTheSheetsOnTheLoaderThreadAndTheirFrameLists) {
    SplashScene* splash = SplashScene::create();
    runFirstScene(splash);
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), SplashScene::searchPaths());

    int waited = 0;
    // Each round waits for the loader thread and then runs a frame, which gives the main loop its
    // turn to handle the finished sheets. The limit of 600 rounds turns a sheet that never arrives
    // into a failure instead of a hang.
    while (splash->getLoadedCount() < 3 && waited < 600) {
        engine::TextureCache::getInstance()->waitForQueue();
        frames(1);
        ++waited;
    }
    ASSERT_EQ(splash->getLoadedCount(), 3);
    for (const char* frame : {"btn_size.png", "Explosion_1.png", "spark_01.png"}) {
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;
    }

    // After 60 of the 114 frames the splash is still showing, and its logo has gone from opacity 0
    // and scale 1.2 to 255 and 1.3. The 60 frames further down pass the end of the delay.
    frames(60);
    engine::Node* logo = splash->getChildByTag(SplashScene::kLogoTag);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getOpacity(), 255);
    EXPECT_FLOAT_EQ(logo->getScale(), 1.3f);
    frames(60);
    EXPECT_TRUE(onModeSelection());
}

TEST_F(SplashSceneTest, PreloadsTheCommonSoundsAndTheTitleMusic) {
    runFirstScene(ManualSplash::create());
    engine::RecordingAudio* audio = engine::AudioEngine::recording();
    ASSERT_NE(audio, nullptr);
    for (const char* effect : {"SE_BreakEgg.mp3", "SE_Button_1.mp3", "SE_Explosion.mp3", "SE_Shot.mp3"}) {
        EXPECT_TRUE(audio->isEffectPreloaded(effect)) << effect;
    }
    EXPECT_TRUE(audio->isMusicLoaded("BGM_Title.mp3"));
    // The exact count also catches an effect that is preloaded twice or one that is missing from
    // the list above.
    EXPECT_EQ(audio->callsOf("preloadEffect").size(), 4u);
}

TEST_F(SplashSceneTest, LayoutOnATallPhone) {
    useFrame(1080, 2340);  // visible 375 x 812.5
    SplashScene* splash = SplashScene::create();
    runFirstScene(splash);
    engine::Node* background = splash->getChildByTag(SplashScene::kBackgroundTag);
    ASSERT_NE(background, nullptr);
    // The picture is 667 high at scale 1, so filling 812.5 takes a scale of about 1.218. Its
    // centre then lies at 406.25, which puts the lower edge at 0.
    EXPECT_NEAR(background->getScale(), 812.5f / 667.f, 1e-4);
    EXPECT_NEAR(background->getPositionX(), 187.5f, 1e-3);
    EXPECT_NEAR(background->getPositionY(), 667.f * background->getScale() / 2.f, 1e-2);  // bottom-aligned

    engine::Node* logo = splash->getChildByTag(SplashScene::kLogoTag);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(logo->getScale(), 1.2f);
    EXPECT_EQ(logo->getOpacity(), 0);
    EXPECT_EQ(logo->getPosition(), engine::Vec2(187.5f, 406.25f));
}

TEST_F(SplashSceneTest, BackgroundIsNotShrunkOnSquarerScreens) {
    // The visible height is 375 * 2048 / 1536 = 500. Fitting to that would give a scale of about
    // 0.75, but the scale must not fall below 1.
    useFrame(1536, 2048);  // visible height 500
    SplashScene* splash = SplashScene::create();
    runFirstScene(splash);
    engine::Node* background = splash->getChildByTag(SplashScene::kBackgroundTag);
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getScale(), 1.f);
}

TEST_F(SplashSceneTest, FrameListIsTheTextureNameCutAtItsLastDot) {
    EXPECT_EQ(SplashScene::frameListOf("main_game.png"), "main_game.plist");
    // The folder name contains a dot too; cutting at the first one would give "sheets/v1.plist".
    EXPECT_EQ(SplashScene::frameListOf("sheets/v1.2/main_game2.png"), "sheets/v1.2/main_game2.plist");
    EXPECT_EQ(SplashScene::frameListOf("no_extension"), "no_extension.plist");
}

}  // namespace
