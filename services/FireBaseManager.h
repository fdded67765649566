#pragma once
// The analytics entry point and the pacing of full-screen ads. An ad is asked for at two moments (going back
// to the selection screens: a title ad; going on from a finished game: an ending ad), only when enough time
// has passed since the last ad shown, trying the networks in the order the ad type gives. The host tunes the
// times and types remotely through setAdsInfo.

#include <cstdint>
#include <ctime>
#include <string>

namespace SystemHelper {

// Numbers chosen by the host. Only these three order the networks; any other value asks for no ad.
enum class AdsType : int32_t {
    UnityFirst = 1,   // Unity Ads video, then an AdMob interstitial
    AdmobFirst = 2,   // AdMob interstitial, then Unity Ads video
    AdmobFirst4 = 4,  // the same as AdmobFirst
};

class FireBaseManager {
public:
    static FireBaseManager* getInstance();
    virtual ~FireBaseManager() = default;

    // Analytics: one event name. The forms with parameters send nothing.
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameter);
    static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
    static void requestInterstitialAds() {}
    static void showInterstitialAds() {}

    virtual AdsType getEndingAdsType() const { return endingAdsType_; }
    virtual void setEndingAdsType(AdsType type) { endingAdsType_ = type; }
    virtual AdsType getTitleAdsType() const { return titleAdsType_; }
    virtual void setTitleAdsType(AdsType type) { titleAdsType_ = type; }
    virtual AdsType getRewardAdsType() const { return rewardAdsType_; }
    virtual void setRewardAdsType(AdsType type) { rewardAdsType_ = type; }
    virtual AdsType getBannerAdsType() const { return bannerAdsType_; }
    virtual void setBannerAdsType(AdsType type) { bannerAdsType_ = type; }
    virtual int getTotalRetryTime() const { return totalRetryTime_; }
    virtual void setTotalRetryTime(int total) { totalRetryTime_ = total; }
    virtual int getTotalGameOverTime() const { return totalGameOverTime_; }
    virtual void setTotalGameOverTime(int total) { totalGameOverTime_ = total; }
    virtual int getTimeShowAdsEnding() const { return timeShowAdsEnding_; }
    virtual void setTimeShowAdsEnding(int seconds) { timeShowAdsEnding_ = seconds; }
    virtual int getTimeShowAdsEndingMode2() const { return timeShowAdsEndingMode2_; }
    virtual void setTimeShowAdsEndingMode2(int seconds) { timeShowAdsEndingMode2_ = seconds; }
    virtual int getTotalEnterTitle() const { return totalEnterTitle_; }
    virtual void setTotalEnterTitle(int total) { totalEnterTitle_ = total; }
    virtual int getTimeShowAdsTitle() const { return timeShowAdsTitle_; }
    virtual void setTimeShowAdsTitle(int seconds) { timeShowAdsTitle_ = seconds; }
    virtual int getTimeMinShowAds() const { return timeMinShowAds_; }
    virtual void setTimeMinShowAds(int seconds) { timeMinShowAds_ = seconds; }

    // Back to the values of a fresh start, the last ad time being now.
    void init();
    void AssignParams(int bannerType, int titleType, int endingType, int rewardType, int timeTitle, int timeEnding,
                      int timeEndingMode2);

    // The player goes back to the selection screens.
    void ShowTitleAds();
    // The player goes on from a finished game.
    void ShowEndingAds();

    // Calendar seconds of the last ad a network showed (the creation time until then).
    std::time_t getLastAdTime() const { return lastAdTime_; }
    const std::string& getAdApplicationId() const { return adApplicationId_; }

protected:
    FireBaseManager();

private:
    void showAds(const char* kind, AdsType type, int minimumSeconds, const char* callEvent);
    // Asks one network; on success the ad counts as shown now.
    bool tryNetwork(bool (*show)(), const char* shownEvent, std::time_t now);

    AdsType endingAdsType_;
    AdsType titleAdsType_;
    AdsType rewardAdsType_;
    AdsType bannerAdsType_;
    int totalRetryTime_;
    int totalGameOverTime_;
    int timeShowAdsEnding_;
    int timeShowAdsEndingMode2_;
    int totalEnterTitle_;
    int timeShowAdsTitle_;
    int timeMinShowAds_;
    std::string adApplicationId_;
    std::string adUnitId1_;
    std::string adUnitId2_;
    std::time_t lastAdTime_;
};

}  // namespace SystemHelper
