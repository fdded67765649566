#pragma once
// The background-track rules as a table, shared by the recording backend's tests and the SDL_mixer ones: each
// backend must end each script in the same state.

#include <string>
#include <vector>

namespace platform_test {

enum class MusicStep { PlayA, PlayB, Pause, Resume, Stop, StopAndRelease };

struct MusicRule {
    const char* name;
    std::vector<MusicStep> steps;
    bool playing;       // isBackgroundMusicPlaying afterwards
    const char* track;  // the current track afterwards ("" when stopped)
    int starts;         // how many times a track started from its beginning
};

inline const std::vector<MusicRule>& musicRules() {
    using enum MusicStep;
    static const std::vector<MusicRule> rules = {
        {"play plays", {PlayA}, true, "a", 1},
        {"pause is not playing", {PlayA, Pause}, false, "a", 1},
        {"resume plays again", {PlayA, Pause, Resume}, true, "a", 1},
        {"stop is not playing", {PlayA, Stop}, false, "", 1},
        {"stop while paused", {PlayA, Pause, Stop}, false, "", 1},
        {"stop and release", {PlayA, StopAndRelease}, false, "", 1},
        {"resume with nothing paused", {Resume}, false, "", 0},
        {"resume while playing changes nothing", {PlayA, Resume}, true, "a", 1},
        {"resume after stop stays stopped", {PlayA, Stop, Resume}, false, "", 1},
        {"pause with nothing playing", {Pause}, false, "", 0},
        {"pause twice then resume", {PlayA, Pause, Pause, Resume}, true, "a", 1},
        {"same track again restarts it", {PlayA, PlayA}, true, "a", 2},
        {"another track replaces", {PlayA, PlayB}, true, "b", 2},
        {"play while paused replaces and plays", {PlayA, Pause, PlayB}, true, "b", 2},
        {"play after stop", {PlayA, Stop, PlayB}, true, "b", 2},
    };
    return rules;
}

}  // namespace platform_test
