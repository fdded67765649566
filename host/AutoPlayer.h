#pragma once
// The player bot of --autoplay: before each frame it looks at the running scene through the game's own
// nodes and state (never the picture) and touches the screen as a person would, through the same touch
// queue the window and the script use. On the menus it picks a built mode and a difficulty, now and then
// opens the settings or pauses a game, and on the results goes on to the next round or retries. In a game it
// tries aims on a copy of the wall (board/ShotSearch) and shoots the best one its level allows:
//   0  a random aim
//   1  the best of 6 spread aims, now and then a worse one
//   2  the best of 18 spread aims
//   3  the best of 48 spread aims, refined around the best
// A game that lasts 150 shots is left from the pause screen, so that every mode gets its turn.

#include <cstdint>
#include <deque>
#include <string>

#include "engine/Math.h"
#include "engine/Random.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class BoardLayer;

namespace host {

class AutoPlayer {
public:
    static constexpr int kHighestLevel = 3;

    AutoPlayer(int level, uint32_t seed);

    // Plays only this mode (the benchmark's endless game); every built mode otherwise.
    void keepToMode(int mode) { onlyMode_ = mode; }

    // Looks at the running scene and queues this frame's touches.
    void beforeFrame();

    struct Figures {
        uint64_t frames = 0;
        int gamesStarted = 0;
        int gamesEnded = 0;
        int shots = 0;
        int pauses = 0;
        int settingsOpened = 0;
    };
    const Figures& figures() const { return figures_; }
    // "autoplay: ..." with the figures.
    std::string summary() const;
    // "memory N kB, peak N kB" of this process, now.
    static std::string memoryFigures();
    // Frames between two progress lines of a long run (ten simulated minutes).
    static constexpr uint64_t kReportEvery = 36000;

private:
    struct Touch {
        uint64_t frame;
        int phase;  // engine::TouchPhase
        engine::Vec2 at;
    };

    void onMenu(engine::Scene& scene, const std::string& kind);
    void onGame(engine::Scene& scene);
    void aimAndShoot(BoardLayer& board);
    engine::Vec2 chooseAim(BoardLayer& board, engine::Vec2 from);
    // Taps the first shown, enabled menu item under `root` whose label reads `text`; false when none.
    bool tapItem(engine::Node* root, const std::string& text, int afterFrames);
    void tapAt(engine::Vec2 at, int afterFrames);
    void wait(int frames) { idleUntil_ = frame_ + static_cast<uint64_t>(frames); }
    int between(int low, int high) { return low + random_.next() % (high - low + 1); }
    bool chance(int percent) { return random_.next() % 100 < percent; }

    int level_;
    engine::Random random_;  // the bot's own: its choices never draw from the game's source
    Figures figures_;
    uint64_t frame_ = 0;
    uint64_t idleUntil_ = 0;
    std::deque<Touch> touches_;
    const engine::Scene* lastScene_ = nullptr;
    bool endingSeen_ = false;
    int nextMode_ = 0;
    int onlyMode_ = -1;
    int gamesInMode_ = 0;  // games ended since the mode was chosen
    int shotsThisGame_ = 0;
    bool givingUp_ = false;  // the pause screen about to be opened leaves the game
    // A game this long is left from the pause screen (a restart or another difficulty).
    static constexpr int kLongGameShots = 150;
};

}  // namespace host
