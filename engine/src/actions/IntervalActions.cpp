// Actions over time that change one property of their target.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

// Common ending of the create() methods here: sets the length and autoreleases, while keeping the
// concrete type for the caller.
template <class T>
T* made(T* action, float duration) {
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

// Works in float so that a falling value cannot wrap round. The clamp is needed because easing can
// push t outside 0 to 1: from 200 to 255 at t = 1.1 gives 260.5, which is stored as 255.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// One incremental move step: keeps whatever moved the node since the previous step, then puts it at
// start + offset.
void moveStep(Node& node, Vec2& start, Vec2& previous, Vec2 offset) {
    // Any difference from the last position written was made by someone else and moves the start
    // along. With start 0 and previous 5, a node found at 7 shifts start to 2, and an offset of 6
    // then puts it at 8.
    start += node.getPosition() - previous;
    Vec2 position = start + offset;
    node.setPosition(position);
    previous = position;
}

}  // namespace

// --- Moves (incremental) --------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->delta_ = delta;
    return made(action, duration);
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the current position, so the first step sees no outside movement. The target
    // must not be null here.
    previous_ = start_ = target->getPosition();
}

// Whatever moved the node since the last step (another action, game code) is kept.
void MoveBy::update(float t) {
    // Passes the whole offset since the start rather than a per-step amount, so rounding does not
    // build up over many steps.
    if (target_) moveStep(*target_, start_, previous_, delta_ * t);
}

MoveEachBy* MoveEachBy::create(float duration, const std::vector<Move>& moves) {
    auto* action = new MoveEachBy();
    action->moves_.reserve(moves.size());
    for (const Move& move : moves) {
        if (move.node) {
            // The node is borrowed until startWithTarget() retains it, so the caller has to keep
            // it alive between creation and start.
            action->moves_.push_back(Moving{move.node, move.delta, {}, {}, false});
        } else {
            log("engine", "MoveEachBy: null node skipped");
        }
    }
    return made(action, duration);
}

// The clone moves the same nodes, not copies of them, and again borrows them until it is started.
MoveEachBy* MoveEachBy::clone() const {
    std::vector<Move> moves;
    moves.reserve(moves_.size());
    for (const Moving& moving : moves_) moves.push_back(Move{moving.node, moving.delta});
    return create(duration_, moves);
}

MoveEachBy::~MoveEachBy() {
    for (Moving& moving : moves_) {
        // The flag tells which entries hold a reference; the target's own entry and those of an
        // action that was never started do not.
        if (moving.retained) moving.node->release();
    }
}

// The target is not retained: its own action list holds this action, so retaining it would keep both alive.
void MoveEachBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Moving& moving : moves_) {
        // The flag also stops a restart from retaining a node twice. A node listed in two entries
        // is retained by each, and its two deltas add up, since each step takes the other's
        // movement for an outside one.
        if (!moving.retained && moving.node != target) {
            moving.node->retain();
            moving.retained = true;
        }
        moving.previous = moving.start = moving.node->getPosition();
    }
}

void MoveEachBy::update(float t) {
    for (Moving& moving : moves_) {
        Node& node = *moving.node;
        // Progress goes on while a node is paused or not running. Once active again it jumps to
        // the offset for the current t, and whatever moved it in the meantime is kept.
        if (node.isRunning() && !node.isPaused()) moveStep(node, moving.start, moving.previous, moving.delta * t);
    }
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->end_ = position;
    return made(action, duration);
}
MoveTo* MoveTo::clone() const { return create(duration_, end_); }
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out at each start, so a second run from the end position does not move. As steps keep
    // outside movement, the node lands on end_ only if nothing else shifted it on the way.
    delta_ = end_ - target->getPosition();
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->delta_ = delta;
    action->height_ = height;
    action->jumps_ = jumps;
    return made(action, duration);
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    previous_ = start_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // f is the position within the current jump, and 4 * f * (1 - f) rises from 0 to 1 at f = 0.5
    // and back. With 2 jumps, t = 0.25 gives f = 0.5 and the full height; at t = 1 the remainder
    // is 0, so the node lands exactly on delta_. Zero jumps give a straight move.
    float f = std::fmod(t * static_cast<float>(jumps_), 1.f);
    moveStep(*target_, start_, previous_, Vec2{delta_.x * t, height_ * 4.f * f * (1.f - f) + delta_.y * t});
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->end_ = position;
    action->height_ = height;
    action->jumps_ = jumps;
    return made(action, duration);
}
JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The base start has just recorded the position, so the delta is measured from the same point
    // the jump begins at.
    delta_ = end_ - target->getPosition();
}

// --- Scale, rotation ------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* action = new ScaleTo();
    action->endX_ = sx;
    action->endY_ = sy;
    return made(action, duration);
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// Writes an absolute scale worked out from the start values, so unlike the moves it overwrites a
// scale set by others during the run.
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* action = new ScaleBy();
    action->byX_ = sx;
    action->byY_ = sy;
    return made(action, duration);
}
ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Turns the factor into an end scale: a node at 0.5 scaled by 2 ends at 1. A restart
    // multiplies again, from the scale reached by then.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->end_ = degrees;
    return made(action, duration);
}
RotateTo* RotateTo::clone() const { return create(duration_, end_); }

// Turns the short way round: the difference is folded into [-180, 180].
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // fmod keeps the sign and stays within 360, so a single correction is enough. From 350 to 10
    // the difference is -340, which becomes 20, and the rotation ends at 370, the same direction
    // as 10.
    diff_ = std::fmod(end_ - start_, 360.f);
    if (diff_ > 180.f) diff_ -= 360.f;
    if (diff_ < -180.f) diff_ += 360.f;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* action = new RotateBy();
    action->delta_ = deltaDegrees;
    return made(action, duration);
}
RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
// The angle is not folded as in RotateTo, so 720 makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- Look -----------------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->to_ = opacity;
    return made(action, duration);
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }
// Fades from whatever opacity the target has on starting; a target already at to_ shows no change.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->to_ = 255;
    return made(action, duration);
}
FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->to_ = 0;
    return made(action, duration);
}
FadeOut* FadeOut::clone() const { return create(duration_); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, Color3B{r, g, b}); }
TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->to_ = color;
    return made(action, duration);
}
TintTo* TintTo::clone() const { return create(duration_, to_); }
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

Blink* Blink::create(float duration, int times) {
    auto* action = new Blink();
    action->times_ = times;
    return made(action, duration);
}
Blink* Blink::clone() const { return create(duration_, times_); }
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Remembered so that stop() can put it back; the state update() leaves behind depends on where
    // in a slice it ended.
    originalVisible_ = target->isVisible();
}
// Each of the `times` slices shows the node in its second half.
void Blink::update(float t) {
    if (!target_ || times_ <= 0) return;
    float slice = 1.f / static_cast<float>(times_);
    // With 2 blinks a slice is 0.5: t = 0.3 lies past its middle and shows the node, while t = 0.6
    // leaves 0.1 and hides it.
    float inSlice = std::fmod(t, slice);
    target_->setVisible(inSlice > slice / 2.f);
}
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("engine", "Animate: null animation; nothing created");
        return nullptr;
    }
    auto* action = new Animate();
    animation->retain();
    action->animation_ = animation;
    // The length is taken once, here. Frames added to the animation later share out the same time
    // and do not make the action longer.
    return made(action, animation->getDuration());
}
Animate::~Animate() {
    if (animation_) animation_->release();
}
// Copies the animation too, so adding frames to one action's animation does not affect the
// other's.
Animate* Animate::clone() const { return create(animation_->clone()); }
Animation* Animate::getAnimation() const { return animation_; }
void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update sets its frame even if it is frame 0. A hold time
    // of 0 makes sure the first step is not skipped.
    shown_ = -1;
    holdUntil_ = 0.0;
    // The sprite is kept to spare a dynamic_cast on each update; castFrom_ records which target it
    // belongs to, so a changed target is noticed. A target that is no Sprite gives null and
    // nothing is shown.
    castFrom_ = target_;
    sprite_ = dynamic_cast<Sprite*>(target_);
}

int Animate::frameAt(float t) const {
    const int count = static_cast<int>(animation_->getFrames().size());
    // The small addition lifts a product such as 1.99999 to frame 2 when rounding falls just
    // short. With 4 frames, t = 1 gives 4, which is clamped to 3, and a negative t gives 0. The
    // list must not be empty, as the clamp needs an upper bound of at least 0.
    return std::clamp(static_cast<int>(std::floor(t * static_cast<float>(count) + 1e-4f)), 0, count - 1);
}

// Frame k shows from k × delay; the last frame stays.
void Animate::update(float t) {
    if (target_ != castFrom_) {
        castFrom_ = target_;
        sprite_ = dynamic_cast<Sprite*>(target_);
    }
    Sprite* sprite = sprite_;
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const int index = frameAt(t);
    // Returning early also leaves alone a frame that other code set on the sprite while this index
    // lasts.
    if (index == shown_) return;
    shown_ = index;
    sprite->setSpriteFrame(frames[static_cast<size_t>(index)].get());
}

void Animate::step(float dt) {
    // The clock advances even on steps that are then skipped. The final step is never skipped, so
    // update() receives exactly 1 at the end.
    const bool finished = advance(dt);
    if (!finished && elapsed_ < holdUntil_) return;
    update(finished ? 1.f : progressAt(elapsed_));
    holdUntil_ = finished ? 0.0 : shownUntil();
}

// How long the frame shown now surely stays: a little short of the next frame's start, checked with the very
// sums a step does. Each of them only grows with the elapsed time, so every earlier time shows this frame too.
double Animate::shownUntil() const {
    const int count = static_cast<int>(animation_->getFrames().size());
    // 0 means no hold, so the next step does a full update. This covers a target that is no
    // Sprite, an empty list and a changed target.
    if (shown_ < 0 || !sprite_ || target_ != castFrom_) return 0.0;
    if (shown_ == count - 1) return std::numeric_limits<double>::infinity();
    // Solves frameAt() for the time of the next index, including its 1e-4. For 4 frames over 1
    // second, frame 0 gives 0.249975, and the margin below brings it to about 0.2499725.
    const double nextStart = static_cast<double>(duration_) * (shown_ + 1 - 1e-4) / count;
    const double bound = nextStart * (1.0 - 1e-5);
    // If rounding still puts the bound in another frame, holding is given up for this step rather
    // than risk showing the next frame late.
    return frameAt(progressAt(bound)) == shown_ ? bound : 0.0;
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* action = new ProgressTo();
    action->to_ = percent;
    return made(action, duration);
}
ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* progress = dynamic_cast<PercentageTarget*>(target);
    // A target without a percentage starts from 0 and is then ignored by update(), so the action
    // simply runs out its time.
    from_ = progress ? progress->getPercentage() : 0.f;
}
void ProgressTo::update(float t) {
    if (auto* progress = dynamic_cast<PercentageTarget*>(target_)) progress->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace engine
