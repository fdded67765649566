#include "board/NodeKit.h"

#include <algorithm>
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

void BoxBottomTest::refresh(const engine::Node& node, float line) {
    const engine::Size& size = node.getContentSize();
    shape_[0] = bitsOf(node.getScaleX());
    shape_[1] = bitsOf(node.getScaleY());
    shape_[2] = bitsOf(node.getAnchorPoint().x);
    shape_[3] = bitsOf(node.getAnchorPoint().y);
    shape_[4] = bitsOf(size.width);
    shape_[5] = bitsOf(size.height);
    line_ = bitsOf(line);
    ready_ = true;
    // Each corner lies off the position by scale x (anchor to edge) along the turned x axis and scale y (anchor
    // to edge) along the turned y axis; a sine or cosine is at most 1, so the corners' heights stay within the
    // reach of the position's. The transform's float rounding, a few float ulps of the heights and the reach,
    // is far inside kMargin of them: the box bottom is above the line when
    //     y − m·|y| > line + reach·(1 + 4m) + tiny,
    // which holds for every y above the clearance worked out here (for y ≥ 0 and for y < 0 alike).
    constexpr double kMargin = 1e-5;
    constexpr double kTiny = 1e-37;  // the rounding of heights near the smallest floats
    const engine::Vec2 pivot = node.getAnchorPointInPoints();
    const double reachX = std::max(std::fabs(static_cast<double>(pivot.x)),
                                   std::fabs(static_cast<double>(size.width) - static_cast<double>(pivot.x)));
    const double reachY = std::max(std::fabs(static_cast<double>(pivot.y)),
                                   std::fabs(static_cast<double>(size.height) - static_cast<double>(pivot.y)));
    const double reach = std::fabs(static_cast<double>(node.getScaleX())) * reachX +
                         std::fabs(static_cast<double>(node.getScaleY())) * reachY;
    const double base = static_cast<double>(line) + reach * (1.0 + 4.0 * kMargin) + kTiny;
    if (!(reach < static_cast<double>(kHugeHeight))) {
        clear_ = INFINITY;  // a NaN or an enormous reach: always the exact path
    } else {
        clear_ = base >= 0.0 ? base / (1.0 - kMargin) : base / (1.0 + kMargin);  // NaN with a NaN line
    }
}

}  // namespace NodeKit
