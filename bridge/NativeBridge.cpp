/*
 * Turns plain C calls into calls of static methods on the host activity. A function picks a
 * HostMethodId, hostMethod gives its row, FoundMethod looks the method up, and JavaHost makes the
 * call; the look-up is released on return. Nothing is cached, so each call looks its method up
 * again, and a missing method leads to the row's fallback answer or to no action.
 */
#include "bridge/NativeBridge.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "bridge/HostMethods.h"
#include "bridge/ServiceConfig.h"
#include "engine/JavaHost.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace {

constexpr const char* kLogTag = "bridge";

// One look-up of a host activity method; released when it goes out of scope.
class FoundMethod {
public:
    explicit FoundMethod(const HostMethod& method)
        : found_(engine::JavaHost::getStaticMethodInfo(info_, ServiceConfig::kHostActivityClass, method.name,
                                                       method.signature)) {}
    ~FoundMethod() {
        if (found_) engine::JavaHost::releaseMethodInfo(info_);
    }
    // A copy would release the same look-up a second time.
    FoundMethod(const FoundMethod&) = delete;
    FoundMethod& operator=(const FoundMethod&) = delete;

    explicit operator bool() const { return found_; }
    engine::HostMethodInfo& info() { return info_; }

private:
    // Must stay declared before found_: members are initialised in this order, and the look-up
    // that sets found_ fills info_.
    engine::HostMethodInfo info_;
    bool found_;
};

// A host without the method is passed over silently.
void callVoid(HostMethodId id) {
    FoundMethod method(hostMethod(id));
    if (method) engine::JavaHost::callStaticVoidMethod(method.info(), std::vector<engine::HostArg>{});
}

// The video networks announce their attempt and their failure to find the host's method.
bool callBool(HostMethodId id) {
    // Only for ids whose row has a ()Z signature and a bool as failure; std::get throws on any
    // other type.
    const HostMethod& row = hostMethod(id);
    FoundMethod method(row);
    if (!method) {
        if (row.announced) engine::log(kLogTag, "Fall to call %s", row.name);
        return std::get<bool>(row.failure);
    }
    if (row.announced) engine::log(kLogTag, "Call %s", row.name);
    return engine::JavaHost::callStaticBooleanMethod(method.info(), std::vector<engine::HostArg>{});
}

// Toward zero, and held inside the 32-bit range (a float beyond it has no integer to truncate to).
int32_t truncatedScore(float score) {
    // Tested first because NaN fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(score)) return 0;
    // The limit is 2^31 because a float cannot hold 2^31 - 1. Inside the range 12.9 gives 12 and
    // -12.9 gives -12.
    if (score >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (score <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(score);
}

}  // namespace

extern "C" {

void logEvent(const char* name) {
    FoundMethod method(hostMethod(HostMethodId::LogFireBaseEvent));
    if (!method) {
        engine::log(kLogTag, "RK--- can not find method LogFireBaseEvent");
        return;
    }
    engine::JavaHost::callStaticVoidMethod(method.info(), name);
}

void vibrateSuperLight() { callVoid(HostMethodId::VibrateSuperLight); }
void vibrateLight() { callVoid(HostMethodId::VibrateLight); }
void vibrateLightLong() { callVoid(HostMethodId::VibrateLightLong); }
void vibrateNormal() { callVoid(HostMethodId::VibrateNormal); }

void startRecordScreenByEveryPlay() { callVoid(HostMethodId::StartRecord); }
void stopRecordScreenByEveryPlay() {}
void showLastRecordVideoByEveryPlay() {}

void signInGameCenter() { callVoid(HostMethodId::SignInGameService); }
bool isSigninGameCenter() { return callBool(HostMethodId::IsSigninGameService); }

void submitScoreToGameCenter(const char* board, float score) {
    // Replaces null before the name is used twice, in the %s of the log and as the host's string
    // argument.
    const char* name = board != nullptr ? board : "";
    const int32_t points = truncatedScore(score);
    engine::log(kLogTag, "submit score %s %d", name, points);
    // The arguments must match the row's signature in order and type: a string, then a 32-bit int.
    // The score is already logged by now, even if the host lacks the method.
    FoundMethod method(hostMethod(HostMethodId::SubmitLeaderBoard));
    if (method) engine::JavaHost::callStaticVoidMethod(method.info(), name, points);
}

void showLeaderBoard() { callVoid(HostMethodId::ShowLeaderBoard); }

bool showFullScreenAds() { return callBool(HostMethodId::ShowAdmobInter); }

float getBannerAdsHeight() {
    const HostMethod& row = hostMethod(HostMethodId::GetBannerHeight);
    FoundMethod method(row);
    // The row's failure has to be a float here, just as callBool needs a bool.
    if (!method) return std::get<float>(row.failure);
    return engine::JavaHost::callStaticFloatMethod(method.info(), std::vector<engine::HostArg>{});
}

bool showNormalVideoAds() { return callBool(HostMethodId::ShowUnityVideo); }
bool showRewardVideoAds() { return callBool(HostMethodId::ShowRewardUnityVideo); }
// The two Vungle rows are not marked as announced, so these return false without a log line when
// the method is missing, unlike the Unity and AppLovin ones.
bool showVungleNormalVideoAds() { return callBool(HostMethodId::ShowVungleVideo); }
bool showVungleRewardVideoAds() { return callBool(HostMethodId::ShowVungleReward); }
bool showAppLovinInter() { return callBool(HostMethodId::ShowApplovinVideo); }
bool showAppLovinReward() { return callBool(HostMethodId::ShowApplovinRewardVideo); }

// Goes through the engine's Platform and needs no method on the host activity.
void openReviewNativePopup() { engine::Platform::openURL(ServiceConfig::kStorePageUrl); }
void shareVia(const char*, const char*) {}
// A fixed answer, so false here says nothing about the actual connection.
bool isHaveInternetConnection() { return false; }
void InitIOSHelper() {}

}  // extern "C"
