/*
 * Measures the screen, draws random values, converts text and numbers, and wraps small node and
 * animation tasks. The functions keep no state between calls: screen metrics are worked out anew
 * from the director's sizes. getDeviceScale feeds both getVisibleHeight and getAdHeight, each with
 * its own threshold for a tall screen. The random functions share the engine's random source, so
 * the number and order of draws decide what a seeded run replays.
 */
#include "state/RKMachine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

#include "bridge/NativeBridge.h"
#include "engine/Actions.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr float kStandardWidth = 375.f;
constexpr float kStandardHeight = 667.f;

// Tall phones lose a little height to their rounded corners and notches.
constexpr float kTallScreenScale = 1.05f;
constexpr float kTallScreenHeightFactor = 0.961f;

// The banner: taller phones get a taller banner, never less than 50, plus margins.
constexpr float kTallBannerScale = 1.1f;
constexpr float kTallBannerFactor = 1.69f;
constexpr float kMinimumBannerHeight = 50.f;
constexpr float kBannerMargin = 1.1f;
constexpr float kBannerPadding = 1.3f;

// The swinging-sprite test works with this rounded pi.
constexpr double kRoughPi = 3.14;

// An unsigned 32-bit draw from the game's random source, so that a seeded run replays every random choice.
uint32_t randomUnsigned32() {
    // Separate statements fix the order of the two draws: the first fills the upper 16 bits, the
    // second the lower. Draws of 1 and 2 give 65538.
    const uint32_t high = static_cast<uint32_t>(engine::Random::shared().next()) & 0xFFFFu;
    const uint32_t low = static_cast<uint32_t>(engine::Random::shared().next()) & 0xFFFFu;
    return (high << 16) | low;
}

template <class Coordinate, class Better>
float extremeOf(const std::vector<engine::Node*>& nodes, Coordinate coordinate, Better better) {
    // The first node supplies the starting value, so a null in front gives 0 like an empty list;
    // later nulls are skipped.
    if (nodes.empty() || nodes.front() == nullptr) return 0.f;
    float best = coordinate(nodes.front());
    for (engine::Node* node : nodes) {
        if (node == nullptr) continue;
        const float value = coordinate(node);
        if (better(value, best)) best = value;
    }
    return best;
}

float xOf(engine::Node* node) { return node->getPositionX(); }
float yOf(engine::Node* node) { return node->getPositionY(); }
bool greater(float a, float b) { return a > b; }
bool less(float a, float b) { return a < b; }

}  // namespace

RKMachine* RKMachine::getInstanse() {
    static RKMachine* instance = new RKMachine();
    return instance;
}

// `format` needs exactly one int conversion such as %d, and names are cut at 255 characters.
// Missing frames shorten the animation: 1 to 5 without 3 leaves four frames, each keeping `delay`.
engine::Animate* RKMachine::createAnimate(const std::string& format, int first, int last, float delay) {
    engine::Animation* animation = engine::Animation::create();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    char name[256];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, format.c_str(), i);
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delay);
    return engine::Animate::create(animation);
}

engine::Size RKMachine::getStandardScreenSize() { return {kStandardWidth, kStandardHeight}; }

float RKMachine::getDeviceScale() {
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    // A frame without a width counts as the reference shape, which avoids dividing by 0. A 1125 x
    // 2436 frame gives 2436 / 2001, about 1.22.
    if (frame.width <= 0.f) return 1.f;
    return frame.height / (frame.width * (kStandardHeight / kStandardWidth));
}

// Screens with a scale between 1.05 and 1.1 lose height here but keep the ordinary banner in
// getAdHeight.
float RKMachine::getVisibleHeight() {
    const float visible = engine::Director::getInstance()->getVisibleSize().height;
    return getDeviceScale() > kTallScreenScale ? visible * kTallScreenHeightFactor : visible;
}

float RKMachine::getAdHeight() {
    float height = getBannerAdsHeight();
    if (getDeviceScale() > kTallBannerScale) height *= kTallBannerFactor;
    // The minimum applies after the tall-phone factor and before the margins. A banner of 50 gives
    // 71.5 on a 16:9 screen; on a tall one it grows to 84.5 and gives about 120.8.
    height = std::max(height, kMinimumBannerHeight);
    return (kBannerMargin * height) * kBannerPadding;
}

void RKMachine::setGrayShaderforSprite(engine::Sprite* sprite) {
    if (sprite != nullptr) sprite->setGray(true);
}

void RKMachine::clearGrayShaderforSprite(engine::Sprite* sprite) {
    if (sprite != nullptr) sprite->setGray(false);
}

void RKMachine::removeSpriteAndCleanUp(engine::Node* sprite) {
    if (sprite != nullptr) sprite->removeFromParentAndCleanup(true);
}

void RKMachine::drawDebugRect(const engine::Rect& rect, const engine::Color4B& color, engine::Node* parent, int z) {
    if (parent == nullptr) return;
    engine::LayerColor* layer = engine::LayerColor::create(color, rect.size.width, rect.size.height);
    if (layer == nullptr) return;
    layer->setPosition(rect.origin);
    parent->addChild(layer, z, z);
}

float RKMachine::getMaxPosXOfArr(std::vector<engine::Node*> nodes) { return extremeOf(nodes, xOf, greater); }
float RKMachine::getMaxPosYOfArr(std::vector<engine::Node*> nodes) { return extremeOf(nodes, yOf, greater); }
float RKMachine::getMinPosXOfArr(std::vector<engine::Node*> nodes) { return extremeOf(nodes, xOf, less); }
float RKMachine::getMinPosYOfArr(std::vector<engine::Node*> nodes) { return extremeOf(nodes, yOf, less); }

bool RKMachine::detectCollisionBetweenTwoOscillateSprites(engine::Node* a, engine::Node* b) {
    if (a == nullptr || b == nullptr) return false;
    const engine::Vec2 target = b->getPosition();
    // Only b's position counts here, not its outline, so a `b` that merely overlaps the box with
    // its edge is no hit.
    if (!a->getBoundingBox().containsPoint(target)) return false;

    const float rotation = a->getRotation();
    const float angle = static_cast<float>(rotation / 180.0 * kRoughPi);
    const float half = static_cast<float>((180.0 - rotation) * 0.5 / 180.0 * kRoughPi);
    const engine::Size sizeA = a->getContentSize();
    // The end of a rod of a's height, turned by `angle`, moves sideways by `s` and rises by `t`,
    // which is height x (1 - cos angle). A height of 100 at 30 degrees gives about 50 and 13.4.
    const float s = std::sin(angle) * sizeA.height;
    const float t = s / std::tan(half);
    const float cx = a->getPositionX() - 0.8f * s;
    const float cy = a->getPositionY() - 1.6f * sizeA.width + t;
    const double dx = static_cast<double>(target.x) - cx;
    const double dy = static_cast<double>(target.y) - cy;
    const float distance = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    // Half of a's width and half of b's height act as radii, less 10 points. A width of 60 and a
    // height of 40 hit at a distance of 40 or less.
    return sizeA.width * 0.5f + b->getContentSize().height * 0.5f - 10.f >= distance;
}

int RKMachine::getRandIntRange(int lo, int hi) {
    // 64-bit arithmetic keeps the count from overflowing when the bounds lie at the ends of int.
    const long long count = static_cast<long long>(hi) - lo + 1;
    if (count < 1) return lo;
    const long long value = lo + static_cast<long long>(engine::Random::shared().next()) % count;
    // A negative value is mirrored, so it can leave the range: for -3 to 2, a draw of 7 gives -3 +
    // 1 = -2 and returns 2. The cap covers the lowest int, whose magnitude does not fit.
    const long long magnitude = value < 0 ? -value : value;
    return static_cast<int>(std::min<long long>(magnitude, std::numeric_limits<int>::max()));
}

float RKMachine::getRandFloatRange_0_1() { return static_cast<float>((engine::Random::shared().next() % 100) * 0.01); }

int RKMachine::getRandomInt(float high, float low) {
    // The upper bound is excluded and the span loses its fraction: high 5.5 and low 2 give 2, 3 or
    // 4. An empty range returns before any draw and leaves the seeded sequence where it was.
    const long long span = static_cast<long long>(std::trunc(high - low));
    const int base = static_cast<int>(std::trunc(low));
    if (span < 1) return base;
    const uint32_t count = static_cast<uint32_t>(span);
    return static_cast<int>(randomUnsigned32() % count) + base;
}

// Empty pieces between delimiters are kept: "a,,b" gives three pieces, while "a," gives one.
std::vector<std::string> RKMachine::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter)) pieces.push_back(piece);
    return pieces;
}

std::string RKMachine::getStringFromInt(int value) { return std::to_string(value); }

std::string RKMachine::getStringFromLongLong(long long value) { return std::to_string(value); }

// Text that does not start with a number gives 0, as null does; whatever follows the digits is
// ignored, so "12px" gives 12.
int RKMachine::getIntFromString(const char* text) { return text != nullptr ? std::atoi(text) : 0; }

long RKMachine::getLongFromString(const char* text) { return text != nullptr ? std::atol(text) : 0; }

float RKMachine::getFloatFromString(const char* text) {
    return text != nullptr ? static_cast<float>(std::atof(text)) : 0.f;
}

std::string RKMachine::getStringFromBool(bool value) { return value ? "true" : "false"; }

// Other spellings fall through to atoi, so "True" and "yes" are false, "2" is true and "-1" is
// false.
bool RKMachine::getBoolFromeString(const char* text) {
    if (text == nullptr) return false;
    if (std::strcmp(text, "TRUE") == 0 || std::strcmp(text, "true") == 0) return true;
    return std::atoi(text) > 0;
}

std::time_t RKMachine::getRealTime() { return engine::Clock::now(); }
