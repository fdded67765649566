/*
 * Declares actions that play another interval action along a curve. The shared base holds the
 * wrapped action, and each subclass adds its curve through ease() with its own create and clone.
 */
#pragma once
// Easing wrappers: each wraps any interval action (sequences included) and remaps its progress.

#include "engine/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    ~ActionEase() override;

protected:
    bool initWithAction(ActionInterval* action);
    // Maps linear progress to eased progress. Back and elastic curves overshoot, so the result can
    // leave [0, 1].
    virtual float ease(float t) const = 0;
    // The wrapped action carries its own target and elapsed time, so two wrappers cannot run one
    // instance at once; a clone needs its own copy.
    ActionInterval* inner_ = nullptr;
};

// Covers the curves without a parameter; those with a rate or period need a field and are written
// out below.
#define ENGINE_DECLARE_EASE(Name)                         \
    class Name : public ActionEase {                      \
    public:                                               \
        static Name* create(ActionInterval* action);      \
        Name* clone() const override;                     \
    protected:                                            \
        float ease(float t) const override;               \
    };

ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseBounceOut)
#undef ENGINE_DECLARE_EASE

// t<½: ½(2t)^rate, else 1 − ½(2 − 2t)^rate.
class EaseInOut : public ActionEase {
public:
    // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves meet at 0.5.
    static EaseInOut* create(ActionInterval* action, float rate = 2.f);
    EaseInOut* clone() const override;
protected:
    float ease(float t) const override;
    float rate_ = 2.f;
};

// Ease-out with rate: t^(1/rate).
class EaseOut : public ActionEase {
public:
    // With rate 2, t = 0.25 already gives 0.5. The rate is a divisor, so it must not be zero.
    static EaseOut* create(ActionInterval* action, float rate = 2.f);
    EaseOut* clone() const override;
protected:
    float ease(float t) const override;
    float rate_ = 2.f;
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate = 2.f);
    EaseIn* clone() const override;
protected:
    float ease(float t) const override;
    float rate_ = 2.f;
};

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
protected:
    float ease(float t) const override;
    // A clone has to carry this over, or the copy would fall back to 0.3.
    float period_ = 0.3f;
};

}  // namespace engine
