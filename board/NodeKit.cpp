#include "board/NodeKit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "board/BallSprite.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "services/SoundManager.h"

namespace NodeKit {

std::string frameName(const char* format, int number) {
    char name[128];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

engine::Action* after(engine::Node* node, float seconds, std::function<void()> then) {
    return node->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                                    engine::CallFunc::create(std::move(then))));
}

int randomNumber() { return engine::Random::shared().next(); }

BallSprite* eggOfKind(BallColor kind) {
    BallSprite* egg = BallSprite::createWithColor(kind);
    static std::set<int> reported;
    if (egg == nullptr && reported.insert(static_cast<int>(kind)).second) {
        engine::log("board", "no picture for egg kind %d", static_cast<int>(kind));
    }
    return egg;
}

void playEffect(const std::string& name) { SoundManager::getInstance()->playEffect(name); }

namespace {
// The lower of two as fmin takes it (a NaN left out).
float lowerOf(float bottom, float y) { return bottom <= y ? bottom : (bottom > y || !std::isnan(y) ? y : bottom); }
}  // namespace

float boxBottom(const engine::Node& node) {
    const engine::Rect r(0, 0, node.getContentSize().width, node.getContentSize().height);
    if (node.getRotation() != 0.f) {
        const engine::AffineTransform t = node.getNodeToParentTransform();
        const float corners[4] = {t.apply({r.getMinX(), r.getMinY()}).y, t.apply({r.getMaxX(), r.getMinY()}).y,
                                  t.apply({r.getMinX(), r.getMaxY()}).y, t.apply({r.getMaxX(), r.getMaxY()}).y};
        float bottom = corners[0];
        for (float y : corners) bottom = lowerOf(bottom, y);
        return bottom;
    }
    // An unturned node (every egg of a wall): the transform's vertical row as Node::getNodeToParentTransform
    // makes it without a turn (cosine 1, sine 0), in the same operations, so the corners come out the same.
    const float c = 1.f, s = 0.f;
    const float b = -s * node.getScaleX();
    const float d = c * node.getScaleY();
    const engine::Vec2 pivot = node.getAnchorPointInPoints();
    const float ty = node.getPositionY() - (b * pivot.x + d * pivot.y);
    const auto cornerY = [&](float x, float y) { return b * x + d * y + ty; };
    const float corners[4] = {cornerY(r.getMinX(), r.getMinY()), cornerY(r.getMaxX(), r.getMinY()),
                              cornerY(r.getMinX(), r.getMaxY()), cornerY(r.getMaxX(), r.getMaxY())};
    float bottom = corners[0];
    for (float y : corners) bottom = lowerOf(bottom, y);
    return bottom;
}

}  // namespace NodeKit
