/*
 * Shows a splash picture, a hidden logo and a greeting while sprite sheets and sounds load, then
 * moves on through SceneFlow. Entering the scene sets the search paths and requests the sheets;
 * each finished sheet comes back through loadingCallBack, which registers its frames and counts
 * it. When the count reaches the expected number, the logo appears and a timed action starts the
 * scene change.
 */
#include "screens/SplashScene.h"

#include "bridge/NativeBridge.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "services/FireBaseManager.h"
#include "services/SoundManager.h"
#include "state/SceneFlow.h"

namespace {

constexpr const char* kLogTag = "splash";
constexpr float kStandardHeight = 667.f;

// The picture and font paths used by init carry their folder, because the search paths are set
// only later, in onEnter.
constexpr const char* kBackgroundFile = "res/splash.png";
constexpr const char* kLogoFile = "res/logo.png";
constexpr float kLogoStartScale = 1.2f;
constexpr float kLogoEndScale = 1.3f;
constexpr float kLogoFadeSeconds = 0.35f;
constexpr float kLogoScaleSeconds = 0.75f;

constexpr const char* kGreeting = "Have a nice day!";
constexpr const char* kGreetingFont = "fonts/PoetsenOne-Regular.ttf";
constexpr float kGreetingSize = 23.f;
constexpr float kGreetingHeightFactor = 0.131f;

}  // namespace

// The list lives in a static local, so the returned reference stays valid. onEnter takes the
// expected count from its size, so a sheet added here is also waited for; each needs a frame list
// of the same base name.
const std::vector<std::string>& SplashScene::sheetTextures() {
    static const std::vector<std::string> sheets = {"main_game.png", "main_game1.png", "main_game2.png"};
    return sheets;
}

const std::vector<std::string>& SplashScene::preloadedEffects() {
    static const std::vector<std::string> effects = {"SE_BreakEgg.mp3", "SE_Button_1.mp3", "SE_Explosion.mp3",
                                                     "SE_Shot.mp3"};
    return effects;
}

const char* SplashScene::preloadedMusic() { return "BGM_Title.mp3"; }

const std::vector<std::string>& SplashScene::searchPaths() {
    static const std::vector<std::string> paths = {"data", "images", "sounds", "res", "fonts"};
    return paths;
}

std::string SplashScene::frameListOf(const std::string& textureName) {
    // "main_game.png" becomes "main_game.plist" and "a.b.png" becomes "a.b.plist". For a name
    // without a dot, rfind gives npos, substr keeps the whole name and the ending is just
    // appended.
    const std::string::size_type dot = textureName.rfind('.');
    return textureName.substr(0, dot) + ".plist";
}

SplashScene* SplashScene::create() { return engine::createRef<SplashScene>(); }

bool SplashScene::init() {
    if (!Scene::init()) return false;
    loaded_ = 0;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    if (engine::Sprite* background = engine::Sprite::create(kBackgroundFile)) {
        const float tallness = visible.height / kStandardHeight;
        // Enlarges on tall screens but never shrinks: a visible height of 812 gives about 1.217,
        // while 568 would give 0.85 and is raised to 1.
        background->setScale(tallness < 1.f ? 1.f : tallness);
        const float scaledHeight = background->getContentSize().height * background->getScale();
        // Half the scaled height puts the picture's lower edge on the bottom of the screen, so any
        // excess height runs off the top.
        background->setPosition(visible.width * 0.5f, scaledHeight * 0.5f);
        addChild(background, kBackgroundTag, kBackgroundTag);
    }

    if (engine::Sprite* logo = engine::Sprite::create(kLogoFile)) {
        logo->setScale(kLogoStartScale);
        // Stays invisible until onAllSheetsLoaded fades it in. If the picture is missing, no child
        // has this tag and that fade is skipped.
        logo->setOpacity(0);
        logo->setPosition(visible.width / 2.f, visible.height / 2.f);
        addChild(logo, kLogoTag, kLogoTag);
    }

    if (engine::Label* greeting = engine::Label::createWithTTF(kGreeting, kGreetingFont, kGreetingSize, engine::Size(),
                                                               engine::TextHAlignment::LEFT,
                                                               engine::TextVAlignment::TOP)) {
        greeting->setPosition(visible.width * 0.5f, visible.height * kGreetingHeightFactor);
        addChild(greeting, kGreetingTag, kGreetingTag);
    }

    loaded_ = 0;
    SystemHelper::FireBaseManager::getInstance();
    InitIOSHelper();
    return true;
}

void SplashScene::onEnter() {
    Scene::onEnter();
    // Must come before the loads, since the sheets and sounds are named without their folders.
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths());
    // The full count is set before the first request. Counting up per request could let an early
    // callback match a partial total and leave the splash too soon.
    toLoad_ = static_cast<int>(sheetTextures().size());

    for (const std::string& sheet : sheetTextures()) loadSheet(sheet);

    SoundManager::getInstance()->preloadSoundsEffect(preloadedEffects());
    SoundManager::getInstance()->preloadMusic(preloadedMusic());
    SystemHelper::FireBaseManager::getInstance();
}

void SplashScene::loadSheet(const std::string& textureName) {
    // The pending load keeps the scene alive until it has called back.
    engine::RefPtr<SplashScene> self(this);
    engine::TextureCache::getInstance()->addImageAsync(textureName, [self, textureName](engine::Texture2D* texture) {
        self->loadingCallBack(texture, textureName);
    });
}

// The texture itself is not looked at, so a sheet that arrives as null still counts and cannot
// hold up the splash.
void SplashScene::loadingCallBack(engine::Texture2D*, const std::string& fileName) {
    ++loaded_;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(frameListOf(fileName));
    engine::log(kLogTag, "sheet %s in (%d of %d)", fileName.c_str(), loaded_, toLoad_);
    if (loaded_ == toLoad_) onAllSheetsLoaded();
}

void SplashScene::onAllSheetsLoaded() {
    if (engine::Node* logo = getChildByTag(kLogoTag)) {
        // Fade and growth run together and end after 0.75 s, well inside the 1.9 s wait, so the
        // logo rests at full size for about 1.15 s before the scene change.
        logo->runAction(engine::Spawn::create(engine::FadeIn::create(kLogoFadeSeconds),
                                              engine::ScaleTo::create(kLogoScaleSeconds, kLogoEndScale)));
    }
    engine::log(kLogTag, "all sheets in; the mode selection screen follows in %.1f s", kWaitAfterLoading);
    runAction(engine::Sequence::create(engine::DelayTime::create(kWaitAfterLoading),
                                       engine::CallFunc::create([] { SceneFlow::go(SceneChange::SplashLoaded); })));
}
