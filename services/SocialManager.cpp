/*
 * Forwards every call to a native bridge function with its arguments unchanged, so callers need
 * not include the bridge; the sign-in query returns the bridge's answer as it is.
 */
#include "services/SocialManager.h"

#include "bridge/NativeBridge.h"

namespace SystemHelper {

void SocialManager::signInGameService() { signInGameCenter(); }
bool SocialManager::isSignInGameService() { return isSigninGameCenter(); }
void SocialManager::showLeaderBoardService() { showLeaderBoard(); }
void SocialManager::submitScoreToGameService(const char* board, float score) { submitScoreToGameCenter(board, score); }
void SocialManager::callShareVia(const char* title, const char* text) { shareVia(title, text); }
void SocialManager::showNativeReview() { openReviewNativePopup(); }

}  // namespace SystemHelper
