#pragma once
// What the host's remote ad parameters 1, 2, 30, 3, 40 must leave in the ad pacing, whichever host sent them.

#include <gtest/gtest.h>

#include "services/FireBaseManager.h"

namespace gametest {

// The five fields set in the order of setAdsInfo's arguments; the other fields keep their defaults.
inline void expectAdsInfo1_2_30_3_40(const SystemHelper::FireBaseManager& ads) {
    using SystemHelper::AdsType;
    EXPECT_EQ(ads.getRewardAdsType(), AdsType::UnityFirst);
    EXPECT_EQ(ads.getEndingAdsType(), AdsType::AdmobFirst);
    EXPECT_EQ(ads.getTimeShowAdsEnding(), 30);
    EXPECT_EQ(ads.getTitleAdsType(), static_cast<AdsType>(3));
    EXPECT_EQ(ads.getTimeShowAdsTitle(), 40);
    EXPECT_EQ(ads.getBannerAdsType(), AdsType::AdmobFirst);
    EXPECT_EQ(ads.getTimeShowAdsEndingMode2(), 49);
    EXPECT_EQ(ads.getTimeMinShowAds(), 10);
}

}  // namespace gametest
