/*
 * Checks the rules that reward breaking eggs: the combo count with its time window, the shown
 * score that climbs to its target, the points and labels of a landing, and the dealing of bonuses.
 * Time passes only through ticks of a sixtieth of a second and draws come from fixed lists, so
 * runs repeat exactly. The caller holds the best combo and the shown score and hands them in on
 * each call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/ComboCounter.h"
#include "board/LandingScore.h"
#include "board/ScoreCounter.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

void runSeconds(ComboCounter& combo, float seconds) {
    // Adding 0.5 before the cut rounds to the nearest frame: 2.3 seconds become 138 ticks even if
    // the float product falls just short.
    for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) combo.tick(kFrame);
}

TEST(Combo, AnnouncementsFromTheThirdBreak) {
    const char* sounds[] = {nullptr,
                            nullptr,
                            "SE_Combo_1.mp3",
                            "SE_Combo_2_Super.mp3",
                            "SE_ComBo_3_Cmbrian.mp3",
                            "SE_Combo_4_Triassic.mp3",
                            "SE_Combo_5_Cretaceous.mp3",
                            "SE_Combo_6_Jurassic.mp3",
                            "SE_Combo_7_Dynamite.mp3"};
    ComboCounter combo(2.25f, true);
    int best = 0;
    for (int i = 0; i < 9; ++i) {
        ComboBreak b = combo.calculateCombo(best);
        EXPECT_EQ(b.combo, i + 1);
        EXPECT_EQ(b.sound == nullptr, sounds[i] == nullptr) << i + 1;
        if (b.sound != nullptr) {
            EXPECT_STREQ(b.sound, sounds[i]);
        }
        // The two vibrations never overlap: combos 1 and 2 have neither, 3 to 5 the super light
        // one, 6 to 9 the light one.
        EXPECT_EQ(b.vibrateLight, i + 1 > 5) << i + 1;
        EXPECT_EQ(b.vibrateSuperLight, i + 1 >= 3 && i + 1 <= 5) << i + 1;
        EXPECT_EQ(b.armsDynamite, i + 1 == 9);
        // Two seconds stay inside the 2.25 second window, but the nine breaks span 16, so each
        // break has to renew it.
        runSeconds(combo, 2.f);
    }
    EXPECT_EQ(best, 9);
    EXPECT_EQ(combo.combo(), 0);  // the ninth resets
    EXPECT_EQ(combo.calculateCombo(best).combo, 1);
}

TEST(Combo, LapsesWhenTheWindowRunsOut) {
    ComboCounter combo(2.25f, true);
    int best = 0;
    combo.calculateCombo(best);
    runSeconds(combo, 2.f);
    combo.calculateCombo(best);
    runSeconds(combo, 2.f);
    EXPECT_EQ(combo.calculateCombo(best).combo, 3);
    EXPECT_EQ(best, 3);
    // The window lasts about 135 ticks and this runs 138, so the next break starts again at 1.
    runSeconds(combo, 2.3f);
    EXPECT_FALSE(combo.windowOpen());
    EXPECT_EQ(combo.calculateCombo(best).combo, 1);
}

TEST(Combo, ABoardWithoutDynamiteResetsAtNineAndArmsNothing) {
    ComboCounter combo(2.5f, false);
    int best = 0;
    ComboBreak last;
    for (int i = 0; i < 9; ++i) last = combo.calculateCombo(best);
    EXPECT_STREQ(last.sound, "SE_Combo_7_Dynamite.mp3");
    EXPECT_FALSE(last.armsDynamite);
    EXPECT_EQ(combo.combo(), 0);
    runSeconds(combo, 2.4f);
    // The reset at nine clears the count but leaves the window running: 2.4 of its 2.5 seconds
    // have passed.
    EXPECT_TRUE(combo.windowOpen());
}

TEST(Combo, NamesOfBestCombos) {
    const std::pair<int, const char*> cases[] = {{0, "None"}, {2, "None"}, {3, "Combo"}, {5, "Cambrian"},
                                                 {7, "Creataceous"}, {9, "Dynamite"}, {10, "None"}};
    for (const auto& [combo, name] : cases) EXPECT_EQ(ComboCounter::nameForCombo(combo), name);
}

struct CountCase {
    int shownBefore, added;
    int step, stepsToTarget;
};

TEST(ScoreCounter, CountsUpInSmallStepsEverySecondFrame) {
    const CountCase cases[] = {{0, 10, 1, 10}, {0, 190, 10, 19}, {0, 200, 10, 20}, {100, 18, 1, 18}};
    for (const CountCase& c : cases) {
        ScoreCounter counter;
        counter.setTarget(c.shownBefore);
        counter.addScore(c.added, c.shownBefore);
        EXPECT_EQ(counter.step(), c.step);
        int shown = c.shownBefore, frames = 0, changes = 0;
        // The limit of 1000 frames ends the loop if the counter stalls; the longest case, 200
        // points in steps of 10, needs 20 changes and so 40 frames.
        while (shown < c.shownBefore + c.added && frames < 1000) {
            int next = counter.updateScore(kFrame, shown);
            if (next != shown) ++changes;
            shown = next;
            ++frames;
        }
        EXPECT_EQ(shown, c.shownBefore + c.added);
        EXPECT_EQ(changes, c.stepsToTarget);
        EXPECT_EQ(frames, 2 * c.stepsToTarget);
    }
}

TEST(LandingScore, GroupPointsAndLabels) {
    const std::tuple<int, int, int> groups[] = {{3, 0, 10}, {5, 0, 10}, {6, 0, 20}, {4, 1, 60}, {2, 0, 0}};
    for (const auto& [size, hatched, points] : groups) {
        EXPECT_EQ(LandingScore::groupPoints(size, hatched), points) << size << " " << hatched;
    }
    EXPECT_EQ(LandingScore::labelText(50, 1), "+50");
    EXPECT_EQ(LandingScore::labelText(50, 3), "+50x3");
}

// Feeds the deal a fixed sequence of numbers and counts how many it takes.
struct Draws {
    std::vector<int> numbers;
    size_t taken = 0;
    std::function<int()> source() {
        // Asking for more numbers than were listed makes at() throw, which fails the test. The
        // lambda holds this, so the Draws object must outlive its source.
        return [this] { return numbers.at(taken++); };
    }
};

TEST(EggDeal, BonusBands) {
    for (int x = 0; x < 100; ++x) {
        Draws free{{x, 7}};
        int bonus = EggDeal::bonusFrom(free.source(), false);
        // Three values in 100 give the push-up and five a multiplier, where the second number 7
        // makes 2 + 1 = 3.
        int expected = (x >= 45 && x <= 47) ? 1 : (x >= 72 && x <= 76) ? 2 + 7 % 3 : 0;
        EXPECT_EQ(bonus, expected) << x;
        // No new multiplier while one runs; the push-up still comes.
        Draws running{{x, 7}};
        EXPECT_EQ(EggDeal::bonusFrom(running.source(), true), expected == 1 ? 1 : 0) << x;
    }
    Draws noPushUp{{46}};
    EXPECT_EQ(EggDeal::bonusFrom(noPushUp.source(), false, false), 0);
    EXPECT_EQ(EggDeal::kindFrom(17, 3), 2);
}

// The multiplier's value is a second number, drawn only when a multiplier is dealt: every other deal takes
// one number, so the eggs dealt after it (and a seeded game) follow the same sequence.
TEST(EggDeal, SecondDrawOnlyForADealtMultiplier) {
    struct Case {
        int x;
        bool running;
        bool pushUpAllowed;
        int bonus;
        size_t draws;
    };
    const Case cases[] = {
        {0, false, true, 0, 1},     {44, false, true, 0, 1},   {46, false, true, 1, 1},  {146, false, false, 0, 1},
        {71, false, true, 0, 1},    {72, false, true, 2, 2},   {176, false, true, 2, 2}, {74, true, true, 0, 1},
        {99, false, true, 0, 1},
    };
    for (const Case& c : cases) {
        // For 176 the band is that of 76, and 3 % 3 is 0, so the bonus is 2 after two draws. The
        // 11 is a spare: a third draw would show in the count instead of throwing.
        Draws draws{{c.x, 3, 11}};
        EXPECT_EQ(EggDeal::bonusFrom(draws.source(), c.running, c.pushUpAllowed), c.bonus) << c.x;
        EXPECT_EQ(draws.taken, c.draws) << c.x << (c.running ? " running" : "");
    }
    Draws three{{75, 5}};
    EXPECT_EQ(EggDeal::bonusFrom(three.source(), false), 4);
}

}  // namespace
