package com.qv.Manager;

// The host's remote-configuration side: it hands the game its ad parameters.
public class FireBaseManager {
    public static native void setAdsInfo(int rewardType, int endingType, int endingSeconds, int titleType,
                                         int titleSeconds);
}
