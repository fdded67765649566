#include "board/NodeKit.h"

#include <algorithm>
#include <bit>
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

bool BoxBottomTest::above(const engine::Node& node, float line) {
    const engine::Vec2& anchor = node.getAnchorPoint();
    const engine::Size& size = node.getContentSize();
    const uint32_t shape[6] = {std::bit_cast<uint32_t>(node.getScaleX()), std::bit_cast<uint32_t>(node.getScaleY()),
                               std::bit_cast<uint32_t>(anchor.x),          std::bit_cast<uint32_t>(anchor.y),
                               std::bit_cast<uint32_t>(size.width),        std::bit_cast<uint32_t>(size.height)};
    uint32_t differs = 0;
    for (size_t i = 0; i < 6; ++i) differs |= shape[i] ^ shape_[i];
    if (differs != 0 || std::isnan(reach_)) {
        // Each corner lies off the position by scale x (anchor to edge) along the turned x axis and scale y
        // (anchor to edge) along the turned y axis; a sine or cosine is at most 1, so the corners' heights stay
        // within the reach of the position's.
        std::copy(std::begin(shape), std::end(shape), std::begin(shape_));
        const engine::Vec2 pivot = node.getAnchorPointInPoints();
        const double reachX = std::max(std::fabs(static_cast<double>(pivot.x)),
                                       std::fabs(static_cast<double>(size.width) - static_cast<double>(pivot.x)));
        const double reachY = std::max(std::fabs(static_cast<double>(pivot.y)),
                                       std::fabs(static_cast<double>(size.height) - static_cast<double>(pivot.y)));
        reach_ = std::fabs(static_cast<double>(node.getScaleX())) * reachX +
                 std::fabs(static_cast<double>(node.getScaleY())) * reachY;
    }
    // The transform's float rounding (a few ulps of the heights and reach involved) is far inside the margin; a
    // NaN, or heights near the float range's ends, take the exact path.
    constexpr double kMargin = 1e-5;
    constexpr double kTiny = 1e-37;  // the rounding of heights near the smallest floats
    constexpr double kHuge = 1e37;   // heights the transform's floats hold without overflowing
    const auto y = static_cast<double>(node.getPositionY());
    const double magnitude = std::fabs(y) + 4.0 * reach_;
    if (magnitude < kHuge && y - reach_ - kMargin * magnitude - kTiny > static_cast<double>(line)) return true;
    return boxBottom(node) > line;
}

}  // namespace NodeKit
