/*
 * Decides when a full-screen ad may be asked for and which network is asked first, and passes
 * event names on to the native bridge. Title and ending ads both run through showAds, which
 * measures the time since one shared lastAdTime_, so an ad shown at either moment also delays the
 * other. The types and waiting times begin with the defaults set in init and may be replaced at
 * any moment; the next request uses the new values.
 */
#include "services/FireBaseManager.h"

#include "bridge/NativeBridge.h"
#include "bridge/ServiceConfig.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace SystemHelper {

namespace {

constexpr const char* kLogTag = "ads";

constexpr AdsType kDefaultAdsType = AdsType::AdmobFirst;
constexpr int kDefaultSecondsBetweenAds = 49;
constexpr int kDefaultMinimumSeconds = 10;

// The result events are shared by both kinds of ad.
constexpr const char* kShownUnity = "Ads_Ending_Show_Unity";
constexpr const char* kShownAdmob = "Ads_Ending_Show_Admob";
constexpr const char* kFailed = "Ads_Ending_Failed";

}  // namespace

FireBaseManager* FireBaseManager::getInstance() {
    static FireBaseManager* instance = new FireBaseManager();
    return instance;
}

FireBaseManager::FireBaseManager() { init(); }

void FireBaseManager::init() {
    endingAdsType_ = kDefaultAdsType;
    titleAdsType_ = kDefaultAdsType;
    rewardAdsType_ = kDefaultAdsType;
    bannerAdsType_ = kDefaultAdsType;
    totalRetryTime_ = 0;
    totalGameOverTime_ = 0;
    timeShowAdsEnding_ = kDefaultSecondsBetweenAds;
    timeShowAdsEndingMode2_ = kDefaultSecondsBetweenAds;
    totalEnterTitle_ = 0;
    timeShowAdsTitle_ = kDefaultSecondsBetweenAds;
    timeMinShowAds_ = kDefaultMinimumSeconds;
    adApplicationId_ = ServiceConfig::kAdApplicationId;
    adUnitId1_ = ServiceConfig::kAdUnitId1;
    adUnitId2_ = ServiceConfig::kAdUnitId2;
    // Counting from now makes the first ad wait its full time too, as if one had just been shown.
    lastAdTime_ = engine::Clock::now();
}

void FireBaseManager::AssignParams(int bannerType, int titleType, int endingType, int rewardType, int timeTitle,
                                   int timeEnding, int timeEndingMode2) {
    bannerAdsType_ = static_cast<AdsType>(bannerType);
    titleAdsType_ = static_cast<AdsType>(titleType);
    endingAdsType_ = static_cast<AdsType>(endingType);
    rewardAdsType_ = static_cast<AdsType>(rewardType);
    timeShowAdsTitle_ = timeTitle;
    timeShowAdsEnding_ = timeEnding;
    timeShowAdsEndingMode2_ = timeEndingMode2;
}

void FireBaseManager::LogEvent(const std::string& name) { logEvent(name.c_str()); }
void FireBaseManager::LogEvent(const std::string&, const std::string&) {}
void FireBaseManager::LogEvent(const std::string&, const std::string&, const std::string&) {}

void FireBaseManager::ShowTitleAds() { showAds("title", titleAdsType_, timeShowAdsTitle_, "Ads_Title_Call_Show"); }

void FireBaseManager::ShowEndingAds() {
    showAds("ending", endingAdsType_, timeShowAdsEnding_, "Ads_Ending_Call_Show");
}

// Only a true result from show moves lastAdTime_, so a refused request does not restart the wait
// and the next ad moment may try again at once.
bool FireBaseManager::tryNetwork(bool (*show)(), const char* shownEvent, std::time_t now) {
    if (!show()) return false;
    lastAdTime_ = now;
    LogEvent(shownEvent);
    return true;
}

void FireBaseManager::showAds(const char* kind, AdsType type, int minimumSeconds, const char* callEvent) {
    const std::time_t now = engine::Clock::now();
    // Both times are widened to signed 64 bits before subtracting, so a clock that was set back
    // gives a negative offset, which counts as too early for any minimum of zero or more.
    const int64_t offset = static_cast<int64_t>(now) - static_cast<int64_t>(lastAdTime_);
    engine::log(kLogTag, "RK--Show %s ads: Time offset: %lld. Min time to show: %d", kind,
                static_cast<long long>(offset), minimumSeconds);
    // With the default of 49 seconds, an offset of 48 stops here without logging an event, while
    // 49 goes on.
    if (offset < static_cast<int64_t>(minimumSeconds)) return;

    LogEvent(callEvent);
    switch (type) {
        case AdsType::UnityFirst:
            // The second network is asked only when the first returns false, and the failure event
            // is logged only when both did.
            if (!tryNetwork(showNormalVideoAds, kShownUnity, now) && !tryNetwork(showFullScreenAds, kShownAdmob, now)) {
                LogEvent(kFailed);
            }
            break;
        case AdsType::AdmobFirst:
        case AdsType::AdmobFirst4:
            if (!tryNetwork(showFullScreenAds, kShownAdmob, now) && !tryNetwork(showNormalVideoAds, kShownUnity, now)) {
                LogEvent(kFailed);
            }
            break;
        // Types without a case end here: the call event is already logged, but no network is asked
        // and lastAdTime_ stays as it was.
        default:
            break;
    }
}

}  // namespace SystemHelper
