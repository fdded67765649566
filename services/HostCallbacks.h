#pragma once
// The native methods the host calls back, under their standard JNI names. The host must call them on the
// engine's main thread (they change ad parameters, the store and dispatch an engine event without locks).

#include "bridge/JniTypes.h"

// The custom event announced when a rewarded video has been watched (nothing listens to it yet).
inline constexpr const char* kRewardWatchedEvent = "reward_android_callback";

extern "C" {

// com.qv.Manager.FireBaseManager.setAdsInfo(int, int, int, int, int): the remote ad parameters.
JNIEXPORT void JNICALL Java_com_qv_Manager_FireBaseManager_setAdsInfo(JNIEnv* env, jclass owner, jint rewardType,
                                                                      jint endingType, jint endingSeconds,
                                                                      jint titleType, jint titleSeconds);
// The host activity's rewardAfterWatchedVideo() and addBonusCoin(int).
JNIEXPORT void JNICALL Java_com_pellomar_brisquet_GameActivity_rewardAfterWatchedVideo(JNIEnv* env, jclass owner);
JNIEXPORT void JNICALL Java_com_pellomar_brisquet_GameActivity_addBonusCoin(JNIEnv* env, jclass owner, jint coins);

}  // extern "C"
