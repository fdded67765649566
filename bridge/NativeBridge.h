#pragma once
// The platform seam: one C function per host operation. Each finds a static method of the host activity by
// name and JNI signature, calls it and converts the result; the ones that name other platforms' services do
// nothing here. Callers never ask which platform they run on.

extern "C" {

void logEvent(const char* name);

void vibrateSuperLight();
void vibrateLight();
void vibrateLightLong();
void vibrateNormal();

void startRecordScreenByEveryPlay();
void stopRecordScreenByEveryPlay();
void showLastRecordVideoByEveryPlay();

void signInGameCenter();
bool isSigninGameCenter();
// The score goes to the host truncated toward zero.
void submitScoreToGameCenter(const char* board, float score);
void showLeaderBoard();

bool showFullScreenAds();
// 50 when the host cannot tell.
float getBannerAdsHeight();
bool showNormalVideoAds();
bool showRewardVideoAds();
bool showVungleNormalVideoAds();
bool showVungleRewardVideoAds();
bool showAppLovinInter();
bool showAppLovinReward();

// Opens the game's store page.
void openReviewNativePopup();
void shareVia(const char* title, const char* text);
bool isHaveInternetConnection();
void InitIOSHelper();

}  // extern "C"
