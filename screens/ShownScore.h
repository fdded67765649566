#pragma once
// What a game scene offers the results overlay laid over it: the number its HUD shows (a score, or the
// elapsed seconds in the time trial). Each game scene implements it next to its own getScore.

class ShownScore {
public:
    virtual double getShownScore() const = 0;

protected:
    ~ShownScore() = default;
};
