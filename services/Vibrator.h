#pragma once
// Vibrations, each only while the player's vibration switch is on.

namespace SystemHelper {

class Vibrator {
public:
    Vibrator() = delete;
    // A shot lands, a combo is counted, the companion shoots.
    static void makeVibrateSuperLight();
    static void makeVibrateLight();
    // A game ends.
    static void makeVibrateLongLight();
    // The vibration switch is turned in the settings.
    static void makeVibrateNormal();
};

}  // namespace SystemHelper
