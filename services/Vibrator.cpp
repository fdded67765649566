/*
 * Each strength hands its bridge function to one helper, which calls it only while the vibration
 * switch is on; the helper's static switch is shared by all four strengths.
 */
#include "services/Vibrator.h"

#include "bridge/NativeBridge.h"
#include "services/StoredSwitch.h"
#include "state/UserData.h"

namespace SystemHelper {

namespace {

void vibrateIfWanted(void (*vibrate)()) {
    static StoredSwitch vibrationSwitch(UserData::isUseVibrator);
    if (vibrationSwitch.isOn()) vibrate();
}

}  // namespace

void Vibrator::makeVibrateSuperLight() { vibrateIfWanted(vibrateSuperLight); }
void Vibrator::makeVibrateLight() { vibrateIfWanted(vibrateLight); }
void Vibrator::makeVibrateLongLight() { vibrateIfWanted(vibrateLightLong); }
void Vibrator::makeVibrateNormal() { vibrateIfWanted(vibrateNormal); }

}  // namespace SystemHelper
