/*
 * Actions that do their whole work in one update() and ignore the progress value, so a second
 * update() repeats the effect. Each create() stores its parameter, if it has one, and returns an
 * autoreleased object; clone() goes through create() with the same parameter. Those that act on a
 * target do nothing while it is null.
 */
#include "engine/Actions.h"
#include "engine/Node.h"

namespace engine {
namespace {

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

CallFunc* CallFunc::create(std::function<void()> callback) {
    auto* action = new CallFunc();
    action->callback_ = std::move(callback);
    return autoreleased(action);
}
// The callback is copied, so state it captured by value is separate in each clone from then on.
CallFunc* CallFunc::clone() const { return create(callback_); }
void CallFunc::update(float) {
    if (callback_) callback_();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return autoreleased(action);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->position_ = position;
    return autoreleased(action);
}
Place* Place::clone() const { return create(position_); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
