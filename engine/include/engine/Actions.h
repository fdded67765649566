#pragma once
// Every action type of the engine. See Action.h for timing, incremental moves and stop rules.

#include <functional>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Math.h"

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;

// --- Instant actions ----------------------------------------------------------------------------------
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    CallFunc* clone() const override;
    void update(float t) override;
private:
    std::function<void()> callback_;
};

// Removes its target from the parent, with clean-up by default.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;
private:
    bool cleanup_ = true;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;
private:
    Vec2 position_;
};

// --- Composition ---------------------------------------------------------------------------------------
// Runs its actions one after another. Instant actions reached at the same time all run in the same step,
// including those after a RemoveSelf.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Sequence* create(A*... actions) { return create(std::vector<FiniteTimeAction*>{actions...}); }
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Sequence() override;
private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> ends_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Starts its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(A*... actions) { return create(std::vector<FiniteTimeAction*>{actions...}); }
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Spawn() override;
private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

// Runs its action `times` times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Repeat() override;
private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned int times_ = 1;
    unsigned int total_ = 0;
};

// Restarts the same inner instance forever (no clone per loop). A zero-duration inner action runs once per
// frame rather than looping within a frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ~RepeatForever() override;
    ActionInterval* getInnerAction() const { return inner_; }
private:
    ActionInterval* inner_ = nullptr;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    void update(float t) override;
};

// --- Movement ------------------------------------------------------------------------------------------
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    Vec2 delta_;
    Vec2 previous_;
    Vec2 start_;
};

// Moves several nodes, each by its own delta, on one clock: each node gets exactly the steps its own MoveBy of
// the same duration would give it, for the cost of one action. It runs on any node (its clock) and steps when
// that node does, so run it on a node that pauses and leaves the tree with the moved ones (one of them, or a
// sibling). A moved node is moved only while it is running and not paused; otherwise it stays where it is.
// From its start the action keeps the moved nodes alive (its own target excepted: that one keeps the action).
class MoveEachBy : public ActionInterval {
public:
    struct Move {
        Node* node = nullptr;
        Vec2 delta;
    };
    static MoveEachBy* create(float duration, const std::vector<Move>& moves);
    MoveEachBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ~MoveEachBy() override;
private:
    struct Moving {
        Node* node = nullptr;
        Vec2 delta;
        Vec2 previous;
        Vec2 start;
        bool retained = false;
    };
    std::vector<Moving> moves_;
};

// Delta = target − position at start, applied incrementally like MoveBy.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
private:
    Vec2 end_;
};

// y += height × 4f(1 − f), f = frac(t × jumps); incremental.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    Vec2 delta_;
    float height_ = 0.f;
    int jumps_ = 1;
    Vec2 previous_;
    Vec2 start_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;
private:
    Vec2 end_;
};

// --- Scale, rotation -------------------------------------------------------------------------------------
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    float endX_ = 1.f, endY_ = 1.f, startX_ = 1.f, startY_ = 1.f;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;
private:
    float byX_ = 1.f, byY_ = 1.f;
};

// To an absolute angle along the shortest path.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    float end_ = 0.f, start_ = 0.f, diff_ = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    float delta_ = 0.f, start_ = 0.f;
};

// --- Look ------------------------------------------------------------------------------------------------
// From the opacity at start to the target.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    uint8_t to_ = 255, from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    Color3B to_, from_;
};

// Toggles visibility `times` times over the duration; restores the original visibility at the natural end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    int times_ = 1;
    bool originalVisible_ = true;
};

// Shows the animation's frames in turn; frame k from k × delay; stays on the last frame.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    // Between two frame changes a step only counts time.
    void step(float dt) override;
    void update(float t) override;
    Animation* getAnimation() const;
    ~Animate() override;
private:
    int frameAt(float t) const;
    double shownUntil() const;
    Animation* animation_ = nullptr;
    int shown_ = -1;
    // Steps whose elapsed time stays below this keep the frame shown now.
    double holdUntil_ = 0.0;
    // The target as a sprite, looked up once per target rather than every frame.
    const Node* castFrom_ = nullptr;
    Sprite* sprite_ = nullptr;
};

// Percentage of a ProgressTimer from its value at start to the target.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    float to_ = 0.f, from_ = 0.f;
};

// Anything a ProgressTo can drive (implemented by the progress timer widget).
class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
