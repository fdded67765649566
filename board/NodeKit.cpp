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
    const engine::AffineTransform t = node.getNodeToParentTransform();
    const engine::Rect r(0, 0, node.getContentSize().width, node.getContentSize().height);
    const float corners[4] = {t.apply({r.getMinX(), r.getMinY()}).y, t.apply({r.getMaxX(), r.getMinY()}).y,
                              t.apply({r.getMinX(), r.getMaxY()}).y, t.apply({r.getMaxX(), r.getMaxY()}).y};
    float bottom = corners[0];
    for (float y : corners) bottom = lowerOf(bottom, y);
    return bottom;
}

}  // namespace NodeKit
