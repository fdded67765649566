#include "services/Vibrator.h"

#include "bridge/NativeBridge.h"
#include "state/UserData.h"

namespace SystemHelper {

namespace {

void vibrateIfWanted(void (*vibrate)()) {
    if (UserData::isUseVibrator()) vibrate();
}

}  // namespace

void Vibrator::makeVibrateSuperLight() { vibrateIfWanted(vibrateSuperLight); }
void Vibrator::makeVibrateLight() { vibrateIfWanted(vibrateLight); }
void Vibrator::makeVibrateLongLight() { vibrateIfWanted(vibrateLightLong); }
void Vibrator::makeVibrateNormal() { vibrateIfWanted(vibrateNormal); }

}  // namespace SystemHelper
