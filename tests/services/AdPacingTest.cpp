// Full-screen ad pacing against the settable clock and a host whose networks say yes or no on demand.

#include <string>
#include <vector>

#include "app/GameTestSupport.h"
#include "bridge/ServiceConfig.h"
#include "services/FireBaseManager.h"

namespace {

using engine::HostArg;
using engine::HostResult;
using gametest::GameTest;
using SystemHelper::AdsType;

// A manager as a new process makes it, at the test's clock.
struct FreshAds : SystemHelper::FireBaseManager {};

// Swaps the host's event log and two ad networks for recorders, so a test sees the exact order of
// what an ad call reports and whom it asks. Each test builds its own manager, whose pacing starts
// at the clock's value at that moment, then moves the clock and calls it.
class AdPacingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::string activity = ServiceConfig::kHostActivityClass;
        host().add(activity, "LogFireBaseEvent", "(Ljava/lang/String;)V", [this](const std::vector<HostArg>& args) {
            events_.push_back(std::get<std::string>(args.at(0)));
            return HostResult{};
        });
        // The flag is read through this when the call comes, not when the method is registered, so
        // a test can change a network's answer between two calls.
        host().add(activity, "showAdmobInter", "()Z", [this](const std::vector<HostArg>&) {
            networks_.push_back("admob");
            return HostResult{admobHasAd_};
        });
        host().add(activity, "showUnityVideo", "()Z", [this](const std::vector<HostArg>&) {
            networks_.push_back("unity");
            return HostResult{unityHasAd_};
        });
    }

    std::vector<std::string> events_;
    std::vector<std::string> networks_;
    bool admobHasAd_ = true;
    bool unityHasAd_ = true;
};

using Names = std::vector<std::string>;

// The last ad time begins at the creation time and not at zero, so a newly started process also
// has to wait out the 49 seconds before its first ad.
TEST_F(AdPacingTest, StartsWithItsDefaultsAndTheCreationTime) {
    FreshAds ads;
    EXPECT_EQ(ads.getEndingAdsType(), AdsType::AdmobFirst);
    EXPECT_EQ(ads.getTitleAdsType(), AdsType::AdmobFirst);
    EXPECT_EQ(ads.getRewardAdsType(), AdsType::AdmobFirst);
    EXPECT_EQ(ads.getBannerAdsType(), AdsType::AdmobFirst);
    EXPECT_EQ(ads.getTimeShowAdsEnding(), 49);
    EXPECT_EQ(ads.getTimeShowAdsEndingMode2(), 49);
    EXPECT_EQ(ads.getTimeShowAdsTitle(), 49);
    EXPECT_EQ(ads.getTimeMinShowAds(), 10);
    EXPECT_EQ(ads.getTotalRetryTime(), 0);
    EXPECT_EQ(ads.getTotalGameOverTime(), 0);
    EXPECT_EQ(ads.getTotalEnterTitle(), 0);
    EXPECT_EQ(ads.getLastAdTime(), now());
    EXPECT_EQ(ads.getAdApplicationId(), ServiceConfig::kAdApplicationId);
}

// The limit is inclusive: an offset of 48 only writes the log line and reaches no host method,
// while 49 goes through. A title ad reports its outcome under the ending ads' event name, so
// Ads_Title_Call_Show is followed by Ads_Ending_Show_Admob.
TEST_F(AdPacingTest, NoAdBefore49SecondsAndOneAtExactly49) {
    FreshAds ads;
    advanceClock(48);
    ads.ShowTitleAds();
    ads.ShowEndingAds();
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(networks_.empty());
    EXPECT_EQ(log_.countExact("RK--Show title ads: Time offset: 48. Min time to show: 49"), 1u);
    EXPECT_EQ(log_.countExact("RK--Show ending ads: Time offset: 48. Min time to show: 49"), 1u);

    advanceClock(1);
    ads.ShowTitleAds();
    EXPECT_EQ(events_, (Names{"Ads_Title_Call_Show", "Ads_Ending_Show_Admob"}));
    EXPECT_EQ(networks_, (Names{"admob"}));
    EXPECT_EQ(ads.getLastAdTime(), now());
}

// The type picks who is asked first, and the second network is asked only after the first says no.
// With UnityFirst, Unity empty and AdMob ready, the networks are unity then admob and the result
// event names AdMob. If both refuse, the event is Ads_Ending_Failed.
TEST_F(AdPacingTest, NetworkOrderByAdType) {
    struct Case {
        AdsType type;
        bool admob, unity;
        Names networks;
        const char* result;
        bool shown;
    };
    const Case cases[] = {
        {AdsType::UnityFirst, true, true, {"unity"}, "Ads_Ending_Show_Unity", true},
        {AdsType::UnityFirst, true, false, {"unity", "admob"}, "Ads_Ending_Show_Admob", true},
        {AdsType::UnityFirst, false, false, {"unity", "admob"}, "Ads_Ending_Failed", false},
        {AdsType::AdmobFirst, true, true, {"admob"}, "Ads_Ending_Show_Admob", true},
        {AdsType::AdmobFirst, false, true, {"admob", "unity"}, "Ads_Ending_Show_Unity", true},
        {AdsType::AdmobFirst4, false, false, {"admob", "unity"}, "Ads_Ending_Failed", false},
        {AdsType::AdmobFirst4, true, false, {"admob"}, "Ads_Ending_Show_Admob", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SCOPED_TRACE(c.result);
        // A new manager for each case starts its pacing at the current clock, so the 60 seconds
        // added below are its whole offset, whatever the cases before it did.
        FreshAds ads;
        ads.setEndingAdsType(c.type);
        admobHasAd_ = c.admob;
        unityHasAd_ = c.unity;
        events_.clear();
        networks_.clear();
        // Taken before the clock moves, so it equals the manager's creation time, which a case
        // without a shown ad must still report as the last ad time.
        const std::time_t created = now();
        advanceClock(60);
        ads.ShowEndingAds();
        EXPECT_EQ(events_, (Names{"Ads_Ending_Call_Show", c.result}));
        EXPECT_EQ(networks_, c.networks);
        EXPECT_EQ(ads.getLastAdTime(), c.shown ? now() : created);
    }
}

// A type that matches no network order passes the time check and is announced, but asks nobody. As
// nothing was shown, the last ad time stays at creation, 100 seconds back, and the second call is
// announced as well.
TEST_F(AdPacingTest, AnUnknownAdTypeOnlyAnnouncesTheCall) {
    FreshAds ads;
    ads.setTitleAdsType(static_cast<AdsType>(3));
    advanceClock(100);
    ads.ShowTitleAds();
    ads.ShowTitleAds();
    EXPECT_EQ(events_, (Names{"Ads_Title_Call_Show", "Ads_Title_Call_Show"}));
    EXPECT_TRUE(networks_.empty());
    EXPECT_EQ(ads.getLastAdTime(), now() - 100);
}

// One timestamp paces both kinds. The ending ad at 60 seconds restarts the wait: 20 seconds later
// a title ad is refused, and 29 more make exactly 49, so it is announced.
TEST_F(AdPacingTest, TitleAndEndingAdsShareTheLastAdTime) {
    FreshAds ads;
    advanceClock(60);
    ads.ShowEndingAds();
    ASSERT_EQ(ads.getLastAdTime(), now());
    events_.clear();
    advanceClock(20);
    ads.ShowTitleAds();
    EXPECT_TRUE(events_.empty());
    advanceClock(29);
    ads.ShowTitleAds();
    EXPECT_EQ(events_.front(), "Ads_Title_Call_Show");
}

// The second attempt comes one second after the failed one and still passes, because its offset
// counts from creation and is 51. Had the failure moved the last ad time, the offset would be 1
// and the attempt refused.
TEST_F(AdPacingTest, AFailedAttemptLeavesTheLastAdTimeSoTheNextChanceTriesAgain) {
    FreshAds ads;
    admobHasAd_ = unityHasAd_ = false;
    advanceClock(50);
    ads.ShowEndingAds();
    admobHasAd_ = true;
    advanceClock(1);
    ads.ShowEndingAds();
    EXPECT_EQ(events_, (Names{"Ads_Ending_Call_Show", "Ads_Ending_Failed", "Ads_Ending_Call_Show",
                              "Ads_Ending_Show_Admob"}));
}

// The offset is signed, so a clock behind the last ad time gives -3600, which is below 49 and
// holds ads back. They resume 49 seconds after the original timestamp, not 49 seconds after the
// clock change.
TEST_F(AdPacingTest, ClockSetBackAnHourWaitsUntilItPassesTheLastAdAgain) {
    FreshAds ads;
    const std::time_t created = now();
    advanceClock(-3600);
    ads.ShowTitleAds();
    EXPECT_EQ(log_.countExact("RK--Show title ads: Time offset: -3600. Min time to show: 49"), 1u);
    EXPECT_TRUE(events_.empty());
    setClock(created + 48);
    ads.ShowTitleAds();
    EXPECT_TRUE(events_.empty());
    setClock(created + 49);
    ads.ShowTitleAds();
    EXPECT_FALSE(events_.empty());
}

// 5000000000 needs more than 32 bits; cut to 32 it would print as 705032704.
TEST_F(AdPacingTest, OffsetsBeyond32BitsArePrintedWhole) {
    FreshAds ads;
    advanceClock(5'000'000'000);
    ads.ShowTitleAds();
    EXPECT_EQ(log_.countExact("RK--Show title ads: Time offset: 5000000000. Min time to show: 49"), 1u);
}

// The arguments run banner, title, ending and reward type, then the title, ending and second
// ending mode times. Type numbers without a matching enumerator, here 7 and 9, are stored as they
// come.
TEST_F(AdPacingTest, AssignParamsAndInit) {
    FreshAds ads;
    ads.AssignParams(7, 1, 4, 9, 30, 40, 50);
    EXPECT_EQ(ads.getBannerAdsType(), static_cast<AdsType>(7));
    EXPECT_EQ(ads.getTitleAdsType(), AdsType::UnityFirst);
    EXPECT_EQ(ads.getEndingAdsType(), AdsType::AdmobFirst4);
    EXPECT_EQ(ads.getRewardAdsType(), static_cast<AdsType>(9));
    EXPECT_EQ(ads.getTimeShowAdsTitle(), 30);
    EXPECT_EQ(ads.getTimeShowAdsEnding(), 40);
    EXPECT_EQ(ads.getTimeShowAdsEndingMode2(), 50);

    ads.setTotalRetryTime(5);
    advanceClock(77);
    // The 77 seconds make creation time and current time differ, so the last check proves that
    // init takes the clock anew besides restoring the defaults.
    ads.init();
    EXPECT_EQ(ads.getTitleAdsType(), AdsType::AdmobFirst);
    EXPECT_EQ(ads.getTimeShowAdsEnding(), 49);
    EXPECT_EQ(ads.getTotalRetryTime(), 0);
    EXPECT_EQ(ads.getLastAdTime(), now());
}

}  // namespace
