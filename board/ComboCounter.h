#pragma once
// Breaks that follow one another within the combo window build a combo; from the third one on each is
// announced, and the ninth arms dynamite (on boards whose rules say so).

#include <string>

// What one break of three or more eggs does to the combo.
struct ComboBreak {
    int combo = 0;               // the combo this break reached (before a reset at nine)
    const char* sound = nullptr; // the announcement, played 0.2 s later; null for combos 1 and 2
    bool vibrateLight = false;   // light when above 5, super-light otherwise (announced combos only)
    bool vibrateSuperLight = false;
    bool armsDynamite = false;
};

class ComboCounter {
public:
    ComboCounter(float window, bool ninthArmsDynamite) : windowLength_(window), armsDynamite_(ninthArmsDynamite) {}

    // Counts one break. `bestCombo` is raised to the combo when the break is announced.
    ComboBreak calculateCombo(int& bestCombo);
    // One fixed step of the window clock.
    void tick(float dt);

    int combo() const { return combo_; }
    bool windowOpen() const { return open_; }
    float windowLeft() const { return left_; }

    // The announcement of a combo of 3..9; null otherwise.
    static const char* soundForCombo(int combo);
    // The name the results show for a best combo; "None" outside 3..9.
    static std::string nameForCombo(int combo);

    static constexpr float kAnnounceDelay = 0.2f;
    static constexpr int kDynamiteCombo = 9;

private:
    float windowLength_;
    bool armsDynamite_;
    int combo_ = 0;
    bool open_ = false;
    float left_ = 0.f;
};
