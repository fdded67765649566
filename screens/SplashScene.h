#pragma once
// The first scene: a background, the logo and a greeting while the three sprite sheets load on the loader
// thread and the most common sounds are preloaded. 1.9 s after the last sheet has arrived it fades to the
// mode selection screen. Sheets may arrive in any order; only their count matters.

#include <string>
#include <vector>

#include "engine/Scene.h"

namespace engine {
class Texture2D;
}

class SplashScene : public engine::Scene {
public:
    // Children, by tag (z-order equal to the tag).
    enum Tag { kBackgroundTag = 0, kLogoTag = 1, kGreetingTag = 2 };

    static SplashScene* create();
    bool init() override;
    const char* getClassName() const override { return "SplashScene"; }
    void onEnter() override;

    // One finished sheet texture: adds its frame list to the sprite-frame cache.
    void loadingCallBack(engine::Texture2D* texture, const std::string& fileName);

    int getLoadedCount() const { return loaded_; }
    int getToLoadCount() const { return toLoad_; }

    // What the splash loads, in order.
    static const std::vector<std::string>& sheetTextures();
    static const std::vector<std::string>& preloadedEffects();
    static const char* preloadedMusic();
    static const std::vector<std::string>& searchPaths();
    // The frame list of a sheet: its name cut at the last '.', with ".plist".
    static std::string frameListOf(const std::string& textureName);

    // Seconds between the last sheet and the change of scene.
    static constexpr float kWaitAfterLoading = 1.9f;

protected:
    // Asks the texture cache to load one sheet on its loader thread, calling loadingCallBack when it is in.
    virtual void loadSheet(const std::string& textureName);

private:
    void onAllSheetsLoaded();

    int loaded_ = 0;
    int toLoad_ = 0;
};
