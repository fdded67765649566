/*
 * Counts breaks and hands back what each should trigger, leaving the caller to play sounds and
 * vibrate. Each break restarts the window clock, which tick runs down; once it expires, the next
 * break counts from one again.
 */
#include "board/ComboCounter.h"

#include <algorithm>
#include <array>

namespace {
struct ComboRow {
    const char* sound;
    const char* name;
};
// Combos 3..9.
constexpr std::array<ComboRow, 7> kCombos = {{
    {"SE_Combo_1.mp3", "Combo"},
    {"SE_Combo_2_Super.mp3", "Super"},
    {"SE_ComBo_3_Cmbrian.mp3", "Cambrian"},
    {"SE_Combo_4_Triassic.mp3", "Triassic"},
    {"SE_Combo_5_Cretaceous.mp3", "Creataceous"},
    {"SE_Combo_6_Jurassic.mp3", "Jurassic"},
    {"SE_Combo_7_Dynamite.mp3", "Dynamite"},
}};
const ComboRow* rowFor(int combo) {
    if (combo < 3 || combo > 9) return nullptr;
    // Combo 3 maps to index 0 and combo 9 to index 6, the last row.
    return &kCombos[static_cast<size_t>(combo - 3)];
}
}  // namespace

const char* ComboCounter::soundForCombo(int combo) {
    const ComboRow* row = rowFor(combo);
    return row != nullptr ? row->sound : nullptr;
}

std::string ComboCounter::nameForCombo(int combo) {
    const ComboRow* row = rowFor(combo);
    return row != nullptr ? row->name : "None";
}

ComboBreak ComboCounter::calculateCombo(int& bestCombo) {
    const int before = combo_;
    open_ = true;
    left_ = windowLength_;
    combo_ = before + 1;
    ComboBreak result;
    result.combo = combo_;
    if (before > 1) {
        bestCombo = std::max(bestCombo, combo_);
        result.sound = soundForCombo(combo_);
        result.vibrateLight = combo_ > 5;
        result.vibrateSuperLight = !result.vibrateLight;
        // The result already holds 9 when the counter restarts, so the next break within the
        // window reaches 1 and is not announced.
        if (combo_ == kDynamiteCombo) {
            combo_ = 0;
            result.armsDynamite = armsDynamite_;
        }
    }
    return result;
}

void ComboCounter::tick(float dt) {
    if (!open_) return;
    left_ -= dt;
    if (left_ <= 0.f) {
        open_ = false;
        combo_ = 0;
    }
}
