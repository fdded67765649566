// The native methods the host calls back.

#include <climits>

#include "app/GameTestSupport.h"
#include "engine/Events.h"
#include "services/AdsInfoExpectations.h"
#include "services/FireBaseManager.h"
#include "services/HostCallbacks.h"
#include "state/UserData.h"

namespace {

using gametest::GameTest;

class HostCallbacksTest : public GameTest {};

// The callback has no manager argument and writes to the shared instance, so init runs first to
// start from the defaults and again at the end to keep these values out of later tests.
TEST_F(HostCallbacksTest, RemoteAdParametersLandInTheirFieldsAndLeaveTheRest) {
    SystemHelper::FireBaseManager* ads = SystemHelper::FireBaseManager::getInstance();
    ads->init();
    Java_com_qv_Manager_FireBaseManager_setAdsInfo(nullptr, nullptr, 1, 2, 30, 3, 40);
    EXPECT_EQ(log_.countExact("SystemHelper: get message firebase config from android 1, 2, 30, 3, 40"), 1u);
    gametest::expectAdsInfo1_2_30_3_40(*ads);
    ads->init();
}

// The amount is signed and the total may go below zero: 10 plus 25 is 35, and 50 less is -15. At
// the top the sum stops at INT_MAX instead of overflowing.
TEST_F(HostCallbacksTest, BonusCoinsGoToTheStoredTotal) {
    UserData::setTotalCoint(10);
    Java_com_pellomar_brisquet_GameActivity_addBonusCoin(nullptr, nullptr, 25);
    EXPECT_EQ(UserData::getTotalCoin(), 35);
    Java_com_pellomar_brisquet_GameActivity_addBonusCoin(nullptr, nullptr, -50);
    EXPECT_EQ(UserData::getTotalCoin(), -15);
    UserData::setTotalCoint(INT_MAX);
    Java_com_pellomar_brisquet_GameActivity_addBonusCoin(nullptr, nullptr, 1);
    EXPECT_EQ(UserData::getTotalCoin(), INT_MAX);
}

// The listener belongs to the scene, so the scene is made to run first. No frame passes between
// the callback and the check: the event is delivered during the call itself.
TEST_F(HostCallbacksTest, WatchedVideoIsAnnouncedAsANamedEvent) {
    engine::Scene* scene = engine::Scene::create();
    runFirstScene(scene);
    int heard = 0;
    auto* listener = engine::EventListenerCustom::create("reward_android_callback",
                                                         [&](engine::EventCustom*) { ++heard; });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    Java_com_pellomar_brisquet_GameActivity_rewardAfterWatchedVideo(nullptr, nullptr);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(log_.countExact("reward_android_callback"), 1u);
}

}  // namespace
