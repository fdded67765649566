#include "bridge/NativeBridge.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "bridge/ServiceConfig.h"
#include "engine/JavaHost.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace {

constexpr const char* kLogTag = "bridge";
constexpr float kDefaultBannerHeight = 50.f;

// One look-up of a host activity method; released when it goes out of scope.
class HostMethod {
public:
    HostMethod(const char* name, const char* signature)
        : found_(engine::JavaHost::getStaticMethodInfo(info_, ServiceConfig::kHostActivityClass, name, signature)) {}
    ~HostMethod() {
        if (found_) engine::JavaHost::releaseMethodInfo(info_);
    }
    HostMethod(const HostMethod&) = delete;
    HostMethod& operator=(const HostMethod&) = delete;

    explicit operator bool() const { return found_; }
    engine::HostMethodInfo& info() { return info_; }

private:
    engine::HostMethodInfo info_;
    bool found_;
};

void callVoid(const char* name) {
    HostMethod method(name, "()V");
    if (method) engine::JavaHost::callStaticVoidMethod(method.info(), std::vector<engine::HostArg>{});
}

bool callBool(const char* name) {
    HostMethod method(name, "()Z");
    if (!method) return false;
    return engine::JavaHost::callStaticBooleanMethod(method.info(), std::vector<engine::HostArg>{});
}

// The video networks announce their attempt and their failure to find the host's method.
bool callAnnouncedBool(const char* name) {
    HostMethod method(name, "()Z");
    if (!method) {
        engine::log(kLogTag, "Fall to call %s", name);
        return false;
    }
    engine::log(kLogTag, "Call %s", name);
    return engine::JavaHost::callStaticBooleanMethod(method.info(), std::vector<engine::HostArg>{});
}

// Toward zero, and held inside the 32-bit range (a float beyond it has no integer to truncate to).
int32_t truncatedScore(float score) {
    if (std::isnan(score)) return 0;
    if (score >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (score <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(score);
}

}  // namespace

extern "C" {

void logEvent(const char* name) {
    HostMethod method("LogFireBaseEvent", "(Ljava/lang/String;)V");
    if (!method) {
        engine::log(kLogTag, "RK--- can not find method LogFireBaseEvent");
        return;
    }
    engine::JavaHost::callStaticVoidMethod(method.info(), name);
}

void vibrateSuperLight() { callVoid("vibrateSuperLight"); }
void vibrateLight() { callVoid("vibrateLight"); }
void vibrateLightLong() { callVoid("vibrateLightLong"); }
void vibrateNormal() { callVoid("vibrateNormal"); }

void startRecordScreenByEveryPlay() { callVoid("startRecord"); }
void stopRecordScreenByEveryPlay() {}
void showLastRecordVideoByEveryPlay() {}

void signInGameCenter() { callVoid("signInGameService"); }
bool isSigninGameCenter() { return callBool("IsSigninGameService"); }

void submitScoreToGameCenter(const char* board, float score) {
    const char* name = board != nullptr ? board : "";
    const int32_t points = truncatedScore(score);
    engine::log(kLogTag, "submit score %s %d", name, points);
    HostMethod method("submitLeaderBoard", "(Ljava/lang/String;I)V");
    if (method) engine::JavaHost::callStaticVoidMethod(method.info(), name, points);
}

void showLeaderBoard() { callVoid("ShowLeaderBoard"); }

bool showFullScreenAds() { return callBool("showAdmobInter"); }

float getBannerAdsHeight() {
    HostMethod method("GetBannerHeight", "()F");
    if (!method) return kDefaultBannerHeight;
    return engine::JavaHost::callStaticFloatMethod(method.info(), std::vector<engine::HostArg>{});
}

bool showNormalVideoAds() { return callAnnouncedBool("showUnityVideo"); }
bool showRewardVideoAds() { return callAnnouncedBool("showRewardUnityVideo"); }
bool showVungleNormalVideoAds() { return callBool("showVungleVideo"); }
bool showVungleRewardVideoAds() { return callBool("showVungleReward"); }
bool showAppLovinInter() { return callAnnouncedBool("showApplovinVideo"); }
bool showAppLovinReward() { return callAnnouncedBool("showApplovinRewardVideo"); }

void openReviewNativePopup() { engine::Platform::openURL(ServiceConfig::kStorePageUrl); }
void shareVia(const char*, const char*) {}
bool isHaveInternetConnection() { return false; }
void InitIOSHelper() {}

}  // extern "C"
