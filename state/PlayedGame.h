#pragma once
// The game being played, as its board and the screens around it see it: the game scene owns the result
// (the number its HUD shows and how the game ended) and is this contract. A board is handed it when its scene
// takes it in; the results overlay and the desktop program's end-game find the running one with running().

namespace engine {
class Node;
}

struct GameResult {
    double shown = 0.0;  // the HUD's number: points, or the time trial's seconds
    bool ended = false;
    bool cleared = false;  // how it ended, once ended
};

class PlayedGame {
public:
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    // The game of the director's running scene, or null when that scene holds no game.
    static PlayedGame* running();

    virtual const GameResult& result() const = 0;
    // The HUD shows `shown` (kept as the mode counts it: whole points, or seconds).
    virtual void showScore(double shown) = 0;
    // The game is over. `cleared` counts where the mode can end both ways; an endless game only loses, a
    // time trial only clears.
    virtual void endGame(bool cleared) = 0;
    // The rows still to clear, for a caption that shows them.
    virtual void showRowsToGo(int rows) = 0;

protected:
    PlayedGame();
    virtual ~PlayedGame();
    // The scene that is this game.
    virtual const engine::Node* sceneNode() const = 0;
};
