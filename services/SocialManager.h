#pragma once
// The game service (sign-in, leaderboards), sharing and the store's review page.

namespace SystemHelper {

class SocialManager {
public:
    SocialManager() = delete;
    static void signInGameService();
    static bool isSignInGameService();
    static void showLeaderBoardService();
    static void submitScoreToGameService(const char* board, float score);
    static void callShareVia(const char* title, const char* text);
    static void showNativeReview();
};

}  // namespace SystemHelper
