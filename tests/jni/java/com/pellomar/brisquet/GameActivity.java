package com.pellomar.brisquet;

import java.util.ArrayList;
import java.util.List;

// Stands for the game's Java activity: every static method the native bridge calls, with its exact name and
// signature, records what it received. Lines marked "removable" are left out of the partial host, whose missing
// methods take the bridge's failure paths.
public class GameActivity {
    private static final List<String> calls = new ArrayList<>();
    private static boolean adsReady = false;
    private static boolean signedIn = false;
    private static float bannerHeight = 50.0f;

    public static void configure(boolean ads, boolean signIn, float banner) {
        adsReady = ads;
        signedIn = signIn;
        bannerHeight = banner;
    }

    // Everything received since the last drain, one call a line.
    public static String drainCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void load(String library) { System.load(library); }

    // The host's callbacks into the game, as the activity and the Firebase manager make them.
    public static void deliverCallbacks() {
        com.qv.Manager.FireBaseManager.setAdsInfo(1, 2, 30, 3, 40);
        addBonusCoin(25);
        addBonusCoin(-5);
        rewardAfterWatchedVideo();
    }

    public static native void rewardAfterWatchedVideo();
    public static native void addBonusCoin(int coins);

    public static void LogFireBaseEvent(String name) { calls.add("LogFireBaseEvent " + name); }  // removable
    public static void vibrateSuperLight() { calls.add("vibrateSuperLight"); }
    public static void vibrateLight() { calls.add("vibrateLight"); }
    public static void vibrateLightLong() { calls.add("vibrateLightLong"); }
    public static void vibrateNormal() { calls.add("vibrateNormal"); }
    public static void startRecord() { calls.add("startRecord"); }
    public static void signInGameService() { calls.add("signInGameService"); }
    public static boolean IsSigninGameService() { calls.add("IsSigninGameService"); return signedIn; }
    public static void submitLeaderBoard(String board, int score) { calls.add("submitLeaderBoard " + board + " " + score); }
    public static void ShowLeaderBoard() { calls.add("ShowLeaderBoard"); }
    public static boolean showAdmobInter() { calls.add("showAdmobInter"); return adsReady; }
    public static float GetBannerHeight() { calls.add("GetBannerHeight"); return bannerHeight; }  // removable
    public static boolean showUnityVideo() { calls.add("showUnityVideo"); return adsReady; }  // removable
    public static boolean showRewardUnityVideo() { calls.add("showRewardUnityVideo"); return adsReady; }
    public static boolean showVungleVideo() { calls.add("showVungleVideo"); return adsReady; }
    public static boolean showVungleReward() { calls.add("showVungleReward"); return adsReady; }
    public static boolean showApplovinVideo() { calls.add("showApplovinVideo"); return adsReady; }
    public static boolean showApplovinRewardVideo() { calls.add("showApplovinRewardVideo"); return adsReady; }
}
