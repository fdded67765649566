#pragma once
// Every value of the published game's outside services, in one place: the host class the bridge calls, the
// leaderboards, the ad units and the two web pages the game opens.

#include <array>
#include <string_view>

namespace ServiceConfig {

// The host activity: the Java class whose static methods the bridge calls and which declares the native
// methods `rewardAfterWatchedVideo` and `addBonusCoin`. Its native symbols below follow from this path.
inline constexpr const char* kHostActivityClass = "com/pellomar/brisquet/GameActivity";
// The class of the host that delivers the remote ad parameters through its native `setAdsInfo`.
inline constexpr const char* kFireBaseManagerClass = "com/qv/Manager/FireBaseManager";

// The application's package and its store details page (opened by the review request and "RATE US!").
inline constexpr const char* kPackageId = "com.pellomar.brisquet";
inline constexpr const char* kStorePageUrl = "https://play.google.com/store/apps/details?id=com.pellomar.brisquet";
inline constexpr const char* kPrivacyPolicyUrl = "https://pellomar-brisquet.example.com/privacy-policy.html";

// Leaderboards of the endless, puzzle and time-trial modes, by mode then difficulty (easy, normal, hard).
// Play Games ids: 18 characters, the first 16 shared by every board of the game.
inline constexpr std::array<std::array<const char*, 3>, 3> kLeaderboardIds = {{
    {"CgkIu7PQ6pAfEAIQAQ", "CgkIu7PQ6pAfEAIQAg", "CgkIu7PQ6pAfEAIQAw"},  // endless
    {"CgkIu7PQ6pAfEAIQBA", "CgkIu7PQ6pAfEAIQBQ", "CgkIu7PQ6pAfEAIQBg"},  // puzzle
    {"CgkIu7PQ6pAfEAIQBw", "CgkIu7PQ6pAfEAIQCA", "CgkIu7PQ6pAfEAIQCQ"},  // time trial
}};
// The fossil mode's two boards, strategic and panic.
inline constexpr std::array<const char*, 2> kFossilLeaderboardIds = {"Brisquet_Fossil_Strategic",
                                                                     "Brisquet_Fossil_Panic"};

// The ad network's application id and the two ad units (stored only: the host shows the ads).
inline constexpr const char* kAdApplicationId = "ca-app-pub-4417286099531746~2093571148";
inline constexpr const char* kAdUnitId1 = "ca-app-pub-4417286099531746/6541836372";
inline constexpr const char* kAdUnitId2 = "ca-app-pub-4417286099531746/3195047716";

}  // namespace ServiceConfig
