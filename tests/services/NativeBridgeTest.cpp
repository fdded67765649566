// The bridge over the desktop host registry: every function reaches its host method with its signature and
// arguments, converts the result, and takes its own failure path when the method is missing.

#include <climits>
#include <functional>
#include <string>
#include <type_traits>

#include "app/GameTestSupport.h"
#include "bridge/NativeBridge.h"
#include "bridge/ServiceConfig.h"
#include "engine/Platform.h"
#include "services/FireBaseManager.h"
#include "services/SocialManager.h"
#include "services/Vibrator.h"
#include "state/UserData.h"

namespace {

using engine::HostArg;
using engine::HostResult;
using gametest::GameTest;

const std::string kHost = ServiceConfig::kHostActivityClass;

// Tests the bridge against a host that has only the methods a test provides. A call that finds its
// method is recorded with name, signature and arguments; one that doesn't leaves no record, so an
// empty list is how the tests recognise the failure path.
class NativeBridgeTest : public GameTest {
protected:
    // Registers a host method answering `result`.
    void provide(const std::string& method, const std::string& signature, HostResult result = {}) {
        // The answer is copied into the method, so it outlives this call and stays the same for
        // each use.
        ASSERT_TRUE(host().add(kHost, method, signature, [result](const std::vector<HostArg>&) { return result; }));
    }
};

// Pairs a host method with the bridge function that should reach it, so that the answer test and
// the missing method test run over the same table.
struct BoolCall {
    const char* method;
    std::function<bool()> call;
    const char* announced;  // the log line before the call, or null
};

const BoolCall kBoolCalls[] = {
    {"IsSigninGameService", isSigninGameCenter, nullptr},
    {"showAdmobInter", showFullScreenAds, nullptr},
    {"showUnityVideo", showNormalVideoAds, "Call showUnityVideo"},
    {"showRewardUnityVideo", showRewardVideoAds, "Call showRewardUnityVideo"},
    {"showVungleVideo", showVungleNormalVideoAds, nullptr},
    {"showVungleReward", showVungleRewardVideoAds, nullptr},
    {"showApplovinVideo", showAppLovinInter, "Call showApplovinVideo"},
    {"showApplovinRewardVideo", showAppLovinReward, "Call showApplovinRewardVideo"},
};

TEST_F(NativeBridgeTest, BooleanCallsReturnWhatTheHostSays) {
    for (const BoolCall& c : kBoolCalls) {
        SCOPED_TRACE(c.method);
        for (bool answer : {true, false}) {
            // A fresh registry for each answer drops the previous method and its recorded calls.
            // The total of one call then proves that the function reached its own method and no
            // other.
            engine::JavaHost::setBackend(std::make_unique<engine::HostRegistry>());
            provide(c.method, "()Z", HostResult{answer});
            log_.clear();
            EXPECT_EQ(c.call(), answer);
            ASSERT_EQ(host().callsTo(c.method).size(), 1u);
            EXPECT_EQ(host().calls().size(), 1u);
            if (c.announced) {
                EXPECT_EQ(log_.countExact(c.announced), 1u);
            }
        }
    }
}

// A method is found by name and signature together, so one registered as returning nothing doesn't
// count for a boolean call. The function then returns false without calling it.
TEST_F(NativeBridgeTest, MissingBooleanMethodsGiveFalse) {
    for (const BoolCall& c : kBoolCalls) {
        SCOPED_TRACE(c.method);
        log_.clear();
        provide(c.method, "()V");  // the right name with another signature is not the method
        EXPECT_FALSE(c.call());
        EXPECT_TRUE(host().calls().empty());
        if (c.announced) {
            EXPECT_EQ(log_.countExact(std::string("Fall to call ") + c.method), 1u);
            // The announcement is written only once the method has been found; otherwise the
            // failure line takes its place.
            EXPECT_EQ(log_.countContaining(c.announced), 0u);
        }
    }
}

// Each function is called twice, first with its method missing, which must pass quietly, then with
// it provided, which must give exactly one call without arguments.
TEST_F(NativeBridgeTest, VoidCallsReachTheirMethods) {
    struct VoidCall {
        const char* method;
        std::function<void()> call;
    };
    const VoidCall calls[] = {
        {"vibrateSuperLight", vibrateSuperLight}, {"vibrateLight", vibrateLight},
        {"vibrateLightLong", vibrateLightLong},   {"vibrateNormal", vibrateNormal},
        {"startRecord", startRecordScreenByEveryPlay}, {"signInGameService", signInGameCenter},
        {"ShowLeaderBoard", showLeaderBoard},
    };
    for (const VoidCall& c : calls) {
        SCOPED_TRACE(c.method);
        c.call();  // missing: nothing happens
        EXPECT_TRUE(host().calls().empty());
        provide(c.method, "()V");
        c.call();
        ASSERT_EQ(host().callsTo(c.method).size(), 1u);
        EXPECT_EQ(host().callsTo(c.method)[0].signature, "()V");
        EXPECT_TRUE(host().callsTo(c.method)[0].args.empty());
        // The registry is shared by the whole loop, so the record is emptied for the next round's
        // check that a missing method leaves no call.
        host().clearCalls();
    }
}

// Both ways of sending a plain name end in the same host method, in call order.
TEST_F(NativeBridgeTest, EventNamesGoToTheHostAsText) {
    provide("LogFireBaseEvent", "(Ljava/lang/String;)V");
    SystemHelper::FireBaseManager::LogEvent("SelectGameMode_EndlessTouched");
    logEvent("Ending_NextTouched");
    const auto calls = host().callsTo("LogFireBaseEvent");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), "SelectGameMode_EndlessTouched");
    EXPECT_EQ(std::get<std::string>(calls[1].args.at(0)), "Ending_NextTouched");

    // The forms with parameters don't reach this host method, so the count stays at two.
    SystemHelper::FireBaseManager::LogEvent("with", "parameters");
    SystemHelper::FireBaseManager::LogEvent("with", "parameter", "value");
    EXPECT_EQ(host().callsTo("LogFireBaseEvent").size(), 2u);
}

TEST_F(NativeBridgeTest, EventWithoutTheHostMethodLogsItsLine) {
    logEvent("Ads_Title_Call_Show");
    EXPECT_EQ(log_.countExact("RK--- can not find method LogFireBaseEvent"), 1u);
}

// The score is a float but the host takes a 32-bit integer. The fraction is dropped toward zero,
// so -7.9 gives -7 and not -8. A value outside the range, such as 3e10, becomes the nearest limit;
// a plain cast of it would be undefined in C++. The log line shows the converted number.
TEST_F(NativeBridgeTest, ScoresAreSubmittedTruncatedTowardZero) {
    provide("submitLeaderBoard", "(Ljava/lang/String;I)V");
    struct Case {
        float score;
        int32_t submitted;
    };
    const Case cases[] = {{1234.9f, 1234}, {-7.9f, -7}, {0.f, 0}, {3e10f, INT_MAX}, {-3e10f, INT_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        host().clearCalls();
        log_.clear();
        SystemHelper::SocialManager::submitScoreToGameService("Brisquet_Fossil_Panic", c.score);
        const auto calls = host().callsTo("submitLeaderBoard");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), "Brisquet_Fossil_Panic");
        EXPECT_EQ(std::get<int32_t>(calls[0].args.at(1)), c.submitted);
        EXPECT_EQ(log_.countExact("submit score Brisquet_Fossil_Panic " + std::to_string(c.submitted)), 1u);
    }
}

// The log line doesn't depend on the host having the method, and it carries the truncated score,
// 99 for 99.5.
TEST_F(NativeBridgeTest, SubmissionIsLoggedEvenWithoutTheHostMethod) {
    submitScoreToGameCenter("CgkIu7PQ6pAfEAIQAQ", 99.5f);
    EXPECT_EQ(log_.countExact("submit score CgkIu7PQ6pAfEAIQAQ 99"), 1u);
}

// The first call runs before any method is provided and gets the fallback of 50; after that the
// host's own figure is returned with its fraction intact.
TEST_F(NativeBridgeTest, BannerHeightComesFromTheHostOr50) {
    EXPECT_FLOAT_EQ(getBannerAdsHeight(), 50.f);
    provide("GetBannerHeight", "()F", HostResult{72.25f});
    EXPECT_FLOAT_EQ(getBannerAdsHeight(), 72.25f);
}

// The observer catches the address that the review call opens, which is the store page built from
// the package id.
TEST_F(NativeBridgeTest, ReviewOpensTheStorePage) {
    std::vector<std::string> opened;
    engine::Platform::setURLObserver([&](const engine::OpenedURL& url) { opened.push_back(url.url); });
    SystemHelper::SocialManager::showNativeReview();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string("https://play.google.com/store/apps/details?id=") + ServiceConfig::kPackageId);
}

// The start-up's helper of another platform takes nothing (it used to be handed the ad facade).
static_assert(std::is_same_v<decltype(InitIOSHelper), void()>);

// These functions can be called here without effect: no host call is recorded, and the connection
// question is answered with false.
TEST_F(NativeBridgeTest, OtherPlatformsFunctionsDoNothingHere) {
    stopRecordScreenByEveryPlay();
    showLastRecordVideoByEveryPlay();
    SystemHelper::SocialManager::callShareVia("title", "text");
    InitIOSHelper();
    EXPECT_FALSE(isHaveInternetConnection());
    EXPECT_TRUE(host().calls().empty());
}

// Goes through the facade only, with all three host methods provided, so the recorded calls and
// the true answer show that it passes on both the call and the result.
TEST_F(NativeBridgeTest, SocialFacadeForwardsToTheBridge) {
    provide("signInGameService", "()V");
    provide("IsSigninGameService", "()Z", HostResult{true});
    provide("ShowLeaderBoard", "()V");
    SystemHelper::SocialManager::signInGameService();
    EXPECT_TRUE(SystemHelper::SocialManager::isSignInGameService());
    SystemHelper::SocialManager::showLeaderBoardService();
    EXPECT_EQ(host().callsTo("signInGameService").size(), 1u);
    EXPECT_EQ(host().callsTo("ShowLeaderBoard").size(), 1u);
}

// The facade checks the stored switch before it calls the bridge. Switched off, none of the four
// reaches the host; switched on, each makes one call to its own method.
TEST_F(NativeBridgeTest, VibrationsFollowTheSwitch) {
    struct Vibration {
        const char* method;
        void (*make)();
    };
    const Vibration vibrations[] = {
        {"vibrateSuperLight", SystemHelper::Vibrator::makeVibrateSuperLight},
        {"vibrateLight", SystemHelper::Vibrator::makeVibrateLight},
        {"vibrateLightLong", SystemHelper::Vibrator::makeVibrateLongLight},
        {"vibrateNormal", SystemHelper::Vibrator::makeVibrateNormal},
    };
    // Provided before the switched-off round, so that the empty record there comes from the switch
    // and not from missing methods.
    for (const Vibration& v : vibrations) provide(v.method, "()V");

    UserData::setUseVibrator(false);
    for (const Vibration& v : vibrations) v.make();
    EXPECT_TRUE(host().calls().empty());

    UserData::setUseVibrator(true);
    for (const Vibration& v : vibrations) {
        SCOPED_TRACE(v.method);
        host().clearCalls();
        v.make();
        ASSERT_EQ(host().calls().size(), 1u);
        EXPECT_EQ(host().calls()[0].methodName, v.method);
    }
}

}  // namespace
