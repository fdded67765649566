/*
 * Takes the calls the Android host makes through JNI and hands each one on: ad settings to the ad
 * manager, a watched video to the engine's event dispatcher, bonus coins to UserData. Nothing is
 * kept here, and the JNI environment and class arguments are not used.
 */
#include "services/HostCallbacks.h"

#include <string_view>

#include "bridge/ServiceConfig.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "services/FireBaseManager.h"
#include "state/UserData.h"

// The activity's symbols above are spelled from this class path.
static_assert(std::string_view(ServiceConfig::kHostActivityClass) == "com/pellomar/brisquet/GameActivity");
// JNI finds a native method by a symbol built from its class path, so a changed path must stop the
// build here rather than leave the host's call unresolved.
static_assert(std::string_view(ServiceConfig::kFireBaseManagerClass) == "com/qv/Manager/FireBaseManager");

namespace {
constexpr const char* kLogTag = "bridge";
}

extern "C" {

JNIEXPORT void JNICALL Java_com_qv_Manager_FireBaseManager_setAdsInfo(JNIEnv*, jclass, jint rewardType,
                                                                      jint endingType, jint endingSeconds,
                                                                      jint titleType, jint titleSeconds) {
    engine::log(kLogTag, "SystemHelper: get message firebase config from android %d, %d, %d, %d, %d",
                static_cast<int>(rewardType), static_cast<int>(endingType), static_cast<int>(endingSeconds),
                static_cast<int>(titleType), static_cast<int>(titleSeconds));
    SystemHelper::FireBaseManager* ads = SystemHelper::FireBaseManager::getInstance();
    // The casts accept any number. The last ad time is left alone, so the new waiting times also
    // apply to the seconds already passed.
    ads->setRewardAdsType(static_cast<SystemHelper::AdsType>(rewardType));
    ads->setEndingAdsType(static_cast<SystemHelper::AdsType>(endingType));
    ads->setTimeShowAdsEnding(endingSeconds);
    ads->setTitleAdsType(static_cast<SystemHelper::AdsType>(titleType));
    ads->setTimeShowAdsTitle(titleSeconds);
}

JNIEXPORT void JNICALL Java_com_pellomar_brisquet_GameActivity_rewardAfterWatchedVideo(JNIEnv*, jclass) {
    engine::log(kLogTag, "%s", kRewardWatchedEvent);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRewardWatchedEvent);
}

JNIEXPORT void JNICALL Java_com_pellomar_brisquet_GameActivity_addBonusCoin(JNIEnv*, jclass, jint coins) {
    UserData::addBonusCoin(static_cast<int>(coins));
}

}  // extern "C"
