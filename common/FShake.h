#pragma once
// A timed jitter: the node shakes about its resting place and is put back exactly there when the shake ends.
// Each frame undoes the previous displacement before applying the next, so moves made to the node meanwhile
// persist. The displacements are not reset on start: run a shake once and clone() it for another run.

#include "engine/Action.h"

// Uniform in [lo, hi), from the game's random source.
float fgRangeRand(float lo, float hi);

class FShake : public engine::ActionInterval {
public:
    // Both strengths equal.
    static FShake* actionWithDuration(float duration, float strength);
    static FShake* actionWithDuration(float duration, float strengthX, float strengthY);

    bool initWithDuration(float duration, float strengthX, float strengthY);

    ~FShake() override = default;
    void stop() override;
    void update(float time) override;
    FShake* clone() const override;

    float getStrengthX() const { return strengthX_; }
    float getStrengthY() const { return strengthY_; }

protected:
    FShake() = default;

private:
    float strengthX_ = 0.f;
    float strengthY_ = 0.f;
    float lastDisplacementX_ = 0.f;
    float lastDisplacementY_ = 0.f;
};
