#pragma once
// Every static method of the host activity (ServiceConfig::kHostActivityClass) that the bridge calls: its name,
// its JNI signature and what the bridge answers when the host lacks it. The bridge calls these, the desktop
// program registers these, and the tests check the hosts against these.

#include <array>
#include <cstddef>

#include "engine/JavaHost.h"

enum class HostMethodId {
    LogFireBaseEvent,
    VibrateSuperLight,
    VibrateLight,
    VibrateLightLong,
    VibrateNormal,
    StartRecord,
    SignInGameService,
    IsSigninGameService,
    SubmitLeaderBoard,
    ShowLeaderBoard,
    ShowAdmobInter,
    GetBannerHeight,
    ShowUnityVideo,
    ShowRewardUnityVideo,
    ShowVungleVideo,
    ShowVungleReward,
    ShowApplovinVideo,
    ShowApplovinRewardVideo,
};

struct HostMethod {
    HostMethodId id;
    const char* name;
    const char* signature;
    // What the bridge answers when the host has no such method: nothing, false, or the default banner height.
    engine::HostResult failure;
    // The bridge logs "Call <name>" before calling it, and "Fall to call <name>" when the host lacks it.
    bool announced;
};

inline constexpr std::array<HostMethod, 18> kHostMethods = {{
    {HostMethodId::LogFireBaseEvent, "LogFireBaseEvent", "(Ljava/lang/String;)V", {}, false},
    {HostMethodId::VibrateSuperLight, "vibrateSuperLight", "()V", {}, false},
    {HostMethodId::VibrateLight, "vibrateLight", "()V", {}, false},
    {HostMethodId::VibrateLightLong, "vibrateLightLong", "()V", {}, false},
    {HostMethodId::VibrateNormal, "vibrateNormal", "()V", {}, false},
    {HostMethodId::StartRecord, "startRecord", "()V", {}, false},
    {HostMethodId::SignInGameService, "signInGameService", "()V", {}, false},
    {HostMethodId::IsSigninGameService, "IsSigninGameService", "()Z", false, false},
    {HostMethodId::SubmitLeaderBoard, "submitLeaderBoard", "(Ljava/lang/String;I)V", {}, false},
    {HostMethodId::ShowLeaderBoard, "ShowLeaderBoard", "()V", {}, false},
    {HostMethodId::ShowAdmobInter, "showAdmobInter", "()Z", false, false},
    {HostMethodId::GetBannerHeight, "GetBannerHeight", "()F", 50.f, false},
    {HostMethodId::ShowUnityVideo, "showUnityVideo", "()Z", false, true},
    {HostMethodId::ShowRewardUnityVideo, "showRewardUnityVideo", "()Z", false, true},
    {HostMethodId::ShowVungleVideo, "showVungleVideo", "()Z", false, false},
    {HostMethodId::ShowVungleReward, "showVungleReward", "()Z", false, false},
    {HostMethodId::ShowApplovinVideo, "showApplovinVideo", "()Z", false, true},
    {HostMethodId::ShowApplovinRewardVideo, "showApplovinRewardVideo", "()Z", false, true},
}};

constexpr const HostMethod& hostMethod(HostMethodId id) { return kHostMethods[static_cast<std::size_t>(id)]; }

// Each row sits at its id, so hostMethod needs no search.
static_assert([] {
    for (std::size_t i = 0; i < kHostMethods.size(); ++i) {
        if (static_cast<std::size_t>(kHostMethods[i].id) != i) return false;
    }
    return true;
}());
