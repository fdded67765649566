#pragma once
// What the results overlay reads from the game scene it is laid over. The game scenes are built on top of the
// screens, so the overlay knows them only through this.

class ScoredScene {
public:
    virtual ~ScoredScene() = default;

    // The number the HUD shows: points, or the time trial's elapsed seconds.
    virtual double getShownScore() const = 0;
};
