/*
 * Tests one frame's facts in a fixed order and returns at the first broken rule, leaving the later
 * ones untested for that frame. The egg, node and action rules need only the facts at hand; the
 * score and best rules compare them with what earlier calls stored in the object. A value that
 * breaks its rule is not stored, so the older one stays as the measure.
 */
#include "host/FrameRules.h"

#include <cstdio>

namespace {

std::string number(double value) {
    char out[32];
    std::snprintf(out, sizeof out, "%.9g", value);
    return out;
}

// A stored best moving from `before` to `after` is no worse.
bool noWorse(int before, int after, bool lowerIsBetter) {
    // Where lower is better, 95 to 90 passes, while 95 to 100 and 95 to 0 both fail: a kept time
    // may not vanish.
    if (!lowerIsBetter) return after >= before;
    if (before == 0) return true;  // no time kept yet
    return after != 0 && after <= before;
}

}  // namespace

std::optional<BrokenRule> FrameRules::check(const FrameFacts& facts) {
    if (facts.listEggsOffBoard > 0) {
        return BrokenRule{"list-eggs-on-board", std::to_string(facts.listEggsOffBoard) + " eggs of the board list are "
                                                "not children of the board; first: " + facts.firstStray};
    }
    if (facts.restingEggsOffList > 0) {
        return BrokenRule{"board-eggs-on-list", std::to_string(facts.restingEggsOffList) + " wall eggs at rest are not on "
                                                "the board list; first: " + facts.firstStray};
    }
    if (facts.eggsOutsideField > 0) {
        return BrokenRule{"eggs-in-field", std::to_string(facts.eggsOutsideField) + " eggs outside the play field; "
                                           "first: " + facts.firstStray};
    }
    if (facts.nodes > kMaxNodes) {
        return BrokenRule{"nodes-bounded", std::to_string(facts.nodes) + " nodes in the running scene (at most " +
                                               std::to_string(kMaxNodes) + ")"};
    }
    if (facts.runningActions > kMaxActions) {
        return BrokenRule{"actions-bounded", std::to_string(facts.runningActions) + " running actions (at most " +
                                                 std::to_string(kMaxActions) + ")"};
    }

    // The pointer serves only as an identity and is never followed.
    if (facts.game != game_) {
        game_ = facts.game;  // another game (or none): its score starts afresh
        score_.reset();
    }
    if (facts.game != nullptr && facts.score) {
        // The first score of a game has nothing to be compared with, and an equal score passes.
        if (score_ && *facts.score < *score_) {
            return BrokenRule{"score-never-falls", "the score went from " + number(*score_) + " to " + number(*facts.score)};
        }
        score_ = facts.score;
    }

    // The range test guards the array index; the default slot of -1 is skipped.
    if (facts.storedBest && facts.bestSlot >= 0 && facts.bestSlot < kSlots) {
        // A reference, so the assignment below updates the slot itself. One memory per slot keeps
        // points from being compared with seconds when the mode changes.
        std::optional<int>& before = best_[facts.bestSlot];
        if (before && !noWorse(*before, *facts.storedBest, facts.lowerBestIsBetter)) {
            return BrokenRule{"best-never-falls", "the stored best went from " + std::to_string(*before) + " to " +
                                                      std::to_string(*facts.storedBest)};
        }
        before = facts.storedBest;
    }
    return std::nullopt;
}
