// Easing wrappers: progress remapping curves over any interval action.
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/ActionEase.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolic arcs, each shifted to its own lowest point at 0, 0.75, 0.9375 and 0.984375.
// Because 7.5625 is 2.75 squared, neighbouring arcs meet at 1 on the borders. For t = 0.5 the
// second arc applies: 7.5625 * 0.04545 squared + 0.75, about 0.766.
float bounceOut(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The curve's last argument and value, per thread: the pieces and stars of one break ease together, so
// one frame asks for the same value many times over. The value is the call's own, bit for bit.
template <float (*Curve)(float)>
float remembered(float x) {
    // Each Curve has its own set of these variables, so sine and cosine do not displace each
    // other. known is needed because the initial argument has the bits of 0, and without it
    // cosine(0) would return 0 instead of 1.
    thread_local bool known = false;
    thread_local uint32_t lastArgument = 0;
    thread_local float lastValue = 0.f;
    // Comparing bits keeps 0 and -0 apart and lets a NaN argument match itself, which a float
    // comparison would not do.
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    if (!known || bits != lastArgument) {
        lastValue = Curve(x);
        lastArgument = bits;
        known = true;
    }
    return lastValue;
}
float sine(float x) { return std::sin(x); }
float cosine(float x) { return std::cos(x); }

// Builds any easing type whose builder has initWith(). If that fails, as for a null action, the
// new object still has its creation reference, so it is released here and the caller gets null.
template <class T, class... Extra>
T* wrap(ActionInterval* action, Extra... extra) {
    auto* ease = new T();
    if (!ease->initWith(action, extra...)) {
        ease->release();
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

}  // namespace

// Takes its own reference to the wrapped action and copies its duration, so the wrapper lasts as
// long as the action would alone. The null check comes before any member is touched.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("engine", "easing: null action; nothing created");
        return false;
    }
    action->retain();
    inner_ = action;
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

// The inner action gets the target directly, as it is the one that changes it; the wrapper does no
// more than remap progress.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() { inner_->stop(); }

// The curve's end points are pinned so the wrapped action always ends exactly on its target.
void ActionEase::update(float t) {
    // Unpinned, EaseExponentialOut would finish at 1 - 2^-10, about 0.999, and EaseExponentialIn
    // would begin near 0.001. Between the pins nothing is clamped, so back and elastic curves can
    // hand the inner action values below 0 or above 1.
    float eased = t <= 0.f ? 0.f : (t >= 1.f ? 1.f : ease(t));
    inner_->update(eased);
}

// Each easing class gets a small init helper so `wrap` can build it with its parameters.
#define ENGINE_DEFINE_EASE(Name, formula)                                                   \
    namespace {                                                                           \
    struct Name##Builder : Name {                                                         \
        bool initWith(ActionInterval* a) { return initWithAction(a); }                    \
    };                                                                                    \
    }                                                                                     \
    Name* Name::create(ActionInterval* action) { return wrap<Name##Builder>(action); }    \
    Name* Name::clone() const { return create(inner_->clone()); }                         \
    float Name::ease(float t) const { return formula; }

// The formula is pasted into ease(), so t in it means that method's parameter. A comma outside
// round parentheses would split the macro argument, and braces do not protect it.
ENGINE_DEFINE_EASE(EaseSineIn, 1.f - remembered<cosine>(t * kPi / 2.f))
ENGINE_DEFINE_EASE(EaseSineOut, remembered<sine>(t * kPi / 2.f))
ENGINE_DEFINE_EASE(EaseSineInOut, -0.5f * (remembered<cosine>(kPi * t) - 1.f))
ENGINE_DEFINE_EASE(EaseBackIn, t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot))
ENGINE_DEFINE_EASE(EaseBackOut, [t] {
    // Measures back from the end, so the overshoot comes late: t = 0.5 gives u = -0.5 and a result
    // of about 1.088, past the goal before it settles at 1.
    float u = t - 1.f;
    return u * u * ((kBackOvershoot + 1.f) * u + kBackOvershoot) + 1.f;
}())
ENGINE_DEFINE_EASE(EaseExponentialIn, std::pow(2.f, 10.f * (t - 1.f)))
ENGINE_DEFINE_EASE(EaseExponentialOut, 1.f - std::pow(2.f, -10.f * t))
ENGINE_DEFINE_EASE(EaseExponentialInOut, t < 0.5f ? 0.5f * std::pow(2.f, 10.f * (2.f * t - 1.f))
                                                  : 0.5f * (2.f - std::pow(2.f, -10.f * (2.f * t - 1.f))))
ENGINE_DEFINE_EASE(EaseBounceOut, bounceOut(t))
#undef ENGINE_DEFINE_EASE

namespace {
// The parameter builders derive from the easing class to reach its members and add no fields of
// their own. The parameter is stored first, then the inner action is attached.
struct EaseInOutBuilder : EaseInOut {
    bool initWith(ActionInterval* a, float rate) { rate_ = rate; return initWithAction(a); }
};
struct EaseInBuilder : EaseIn {
    bool initWith(ActionInterval* a, float rate) { rate_ = rate; return initWithAction(a); }
};
struct EaseOutBuilder : EaseOut {
    bool initWith(ActionInterval* a, float rate) { rate_ = rate; return initWithAction(a); }
};
struct EaseElasticOutBuilder : EaseElasticOut {
    bool initWith(ActionInterval* a, float period) { period_ = period; return initWithAction(a); }
};
}  // namespace

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return wrap<EaseInOutBuilder>(action, rate); }
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
// Two mirrored halves that meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float EaseInOut::ease(float t) const {
    return t < 0.5f ? 0.5f * std::pow(2.f * t, rate_) : 1.f - 0.5f * std::pow(2.f - 2.f * t, rate_);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return wrap<EaseInBuilder>(action, rate); }
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return wrap<EaseOutBuilder>(action, rate); }
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
// The reciprocal exponent turns EaseIn's curve round: with rate 2, t = 0.5 gives about 0.707 here
// and 0.25 there. The rate must not be 0.
float EaseOut::ease(float t) const { return std::pow(t, 1.f / rate_); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return wrap<EaseElasticOutBuilder>(action, period);
}
EaseElasticOut* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }
// A sine around 1 whose swing shrinks by 2^(-10t), down to 1/32 at t = 0.5. The quarter-period
// shift makes the sine -1 at t = 0, so the curve begins at 0. period_ is a divisor and must not be
// 0; a smaller one swings more often.
float EaseElasticOut::ease(float t) const {
    return std::pow(2.f, -10.f * t) * std::sin((t - period_ / 4.f) * 2.f * kPi / period_) + 1.f;
}

}  // namespace engine
