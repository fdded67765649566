/*
 * Makes an egg sprite from a kind or a picture name and keeps its kind, picture and child sprites
 * together through flight, marking, dynamite and breaking. The four crack pieces are added hidden
 * when the egg is made, so that breaking only has to show them and send them apart. Shaking sets a
 * flag that breaking reads to choose a different ending. Decorations are found again by their
 * tags, which is how later steps hide or reuse them.
 */
#include "board/BallSprite.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>

#include "board/BoardList.h"
#include "board/GridGeometry.h"
#include "board/NodeKit.h"
#include "common/FShake.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"
#include "state/RKMachine.h"

using engine::Vec2;

namespace {
constexpr float kFlightSpeedOfOwnUpdate = 750.f;
constexpr float kFallDivisor = 499.f;

bool frameExists(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

// Picture names asked for every egg made or broken, spelt out once.
const std::array<std::string, 4>& crackPieceNames(const std::string& format) {
    // Keyed by format. References to elements of an unordered_map survive later insertions, so the
    // returned array stays valid as formats are added.
    static std::unordered_map<std::string, std::array<std::string, 4>> known;
    auto found = known.find(format);
    if (found == known.end()) {
        std::array<std::string, 4> names;
        for (int i = 0; i < 4; ++i) names[static_cast<size_t>(i)] = NodeKit::frameName(format.c_str(), i + 1);
        found = known.emplace(format, std::move(names)).first;
    }
    return found->second;
}

const std::string& starName(int number) {
    static const std::array<std::string, 5> names = [] {
        std::array<std::string, 5> all;
        for (int i = 0; i < 5; ++i) all[static_cast<size_t>(i)] = NodeKit::frameName("crack_star_%02d.png", i + 1);
        return all;
    }();
    // Takes 1..5, as in the file names, and does not check the range.
    return names[static_cast<size_t>(number - 1)];
}
}  // namespace

BallSprite* BallSprite::createWithColor(BallColor kind) {
    // The new egg holds one reference: on success the autorelease pool takes it over, so a caller
    // must add or retain the egg to keep it; on failure it is released here and the caller gets
    // null.
    auto* egg = new BallSprite();
    if (egg->initWithColor(kind)) {
        egg->autorelease();
        return egg;
    }
    egg->release();
    return nullptr;
}

BallSprite* BallSprite::createWithString(const std::string& pictureName) {
    auto* egg = new BallSprite();
    if (egg->initWithString(pictureName)) {
        egg->autorelease();
        return egg;
    }
    egg->release();
    return nullptr;
}

std::string BallSprite::getBallNameByColor(BallColor kind) { return ballPictureForKind(kind); }
BallColor BallSprite::getBallColorFromString(const std::string& pictureName) { return ballKindForPicture(pictureName); }
std::string BallSprite::getBallCrackFormatByColor(BallColor kind) { return ballCrackFormatForKind(kind); }

// 22 rows at a device scale of 1 or less; a scale of 1.5 gives 33.
int BallSprite::visibleRowLimit() { return roundHalfAway(22.f * std::max(1.f, RKMachine::getDeviceScale())); }

bool BallSprite::initWithColor(BallColor kind) {
    const std::string picture = getBallNameByColor(kind);
    if (!frameExists(picture) || !initWithSpriteFrameName(picture)) return false;
    return initCommon(kind);
}

bool BallSprite::initWithString(const std::string& pictureName) {
    if (!frameExists(pictureName) || !initWithSpriteFrameName(pictureName)) return false;
    if (!initCommon(getBallColorFromString(pictureName))) return false;
    // A fossil made by picture name starts fully transparent, while one made through
    // createWithColor does not.
    if (getBallColor() == BallKind::Fossil) setOpacity(0);
    return true;
}

bool BallSprite::initCommon(BallColor kind) {
    // The kind has to be set first, because initBreakAnimation chooses the crack pieces by it.
    setBallColor(kind);
    initBreakAnimation();
    return true;
}

void BallSprite::setPosition(const Vec2& position) {
    engine::Sprite::setPosition(position);
    // Reported after the base class has stored the position, so positionChanged gets the value
    // actually held.
    positionChanged(getPosition());
}

// The limit row itself is still shown: at a limit of 22, row 23 is the first hidden one.
void BallSprite::matrixIndexChanged() { setVisible(row() <= visibleRowLimit()); }

void BallSprite::initBreakAnimation() {
    const std::array<std::string, 4>& pieces = crackPieceNames(getBallCrackFormatByColor(getBallColor()));
    const engine::Size size = getContentSize();
    // Each piece is pinned by one of its corners to the same corner of the egg: bottom right,
    // bottom left, top right, top left. The offsets in breakEggAnimation follow this order.
    const Vec2 anchors[4] = {{1.f, 0.f}, {0.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    const Vec2 places[4] = {{size.width, 0.f}, {0.f, 0.f}, {size.width, size.height}, {0.f, size.height}};
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* piece = NodeKit::frameSprite(pieces[static_cast<size_t>(i)]);
        piece->setAnchorPoint(anchors[i]);
        piece->setPosition(places[i]);
        piece->setVisible(false);
        addChild(piece, 1);
        crackPieces_.push_back(piece);
    }
}

void BallSprite::setNewType(BallColor kind) {
    setBallColor(kind);
    setSpriteFrame(getBallNameByColor(kind));
}

void BallSprite::setBallBonus(BallBonus bonus) {
    storeBallBonus(bonus);
    const std::string picture = bonusPictureFor(bonus);
    // The value is stored even when there is no picture for it; only markings 1..4 add a child.
    if (picture.empty()) return;
    engine::Sprite* marking = NodeKit::frameSprite(picture);
    marking->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(marking, 0, kBonusTag);
}

void BallSprite::showMatrixIndex() {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%d", column(), row());
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kIndexLabelTag))) {
        label->setString(text);
        return;
    }
    engine::Label* label = engine::Label::createWithTTF(text, "CarterOne.ttf", 14);
    if (label == nullptr) return;
    label->enableOutline(engine::Color4B::BLACK, 1);
    label->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(label, kIndexLabelTag, kIndexLabelTag);
}

// The two unnamed numbers are ignored: the flight speed of update is the constant above.
void BallSprite::startMove(const Vec2& direction, float, float) {
    setDirection(direction);
    setIsShooting(true);
}

void BallSprite::snaped() { setIsShooting(false); }

// With a direction of length 1, a step of 1/60 s moves the egg 12.5 units. Going through
// setPosition keeps positionChanged informed.
void BallSprite::update(float dt) { setPosition(getPosition() + getDirection() * (dt * kFlightSpeedOfOwnUpdate)); }

void BallSprite::breakEggAnimation(float speed, bool fall, bool stars) {
    if (engine::Node* boom = getChildByTag(kBoomTag)) boom->setVisible(false);
    for (engine::Sprite* piece : crackPieces_) piece->setVisible(true);
    setSpriteFrame("egg_break_1.png");

    if (getIsShaking()) {
        // Must come before the fall is started below, since it would cancel that too.
        stopAllActions();
        setSpriteFrame(NodeKit::frameName("child_dinosar_%d.png", 1 + NodeKit::randomNumber() % 3));
        setLocalZOrder(getLocalZOrder() + 5);
        const int mother = 1 + NodeKit::randomNumber() % 2;
        NodeKit::after(this, 0.1f, [mother] { NodeKit::playEffect(NodeKit::frameName("SE_mama%d.mp3", mother)); });
    }

    const float h = getContentSize().height;
    // Grows with the egg's height on the board: at y = 998 and speed 1 the fall takes 2 s and the
    // pieces fly for 2.5 s. With `fall` the egg removes itself at the end of the fall; without it,
    // removal is left to the caller.
    const float duration = getPositionY() * speed / kFallDivisor;
    if (fall) {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.f),
            engine::EaseSineIn::create(engine::MoveTo::create(duration, Vec2(getPositionX(), -h * 0.5f))),
            engine::RemoveSelf::create()));
    }
    // The pieces and the stars fly apart on one eased clock. It runs on a piece, which pauses with the stars
    // (pausing the game pauses the egg but not its children).
    std::vector<engine::MoveEachBy::Move> moves;
    // Relative moves in the order of the pieces: the bottom two go straight sideways, the top two
    // outwards and up. For h = 60 the third moves by (75, 150).
    const Vec2 offsets[4] = {{h, 0.f}, {-h, 0.f}, {1.25f * h, 2.5f * h}, {-1.25f * h, 2.5f * h}};
    for (size_t i = 0; i < crackPieces_.size() && i < 4; ++i) moves.push_back({crackPieces_[i], offsets[i]});
    if (stars) {
        const int count = 30 + NodeKit::randomNumber() % 50;
        moves.reserve(moves.size() + static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            engine::Sprite* star = NodeKit::frameSprite(starName(1 + NodeKit::randomNumber() % 5));
            star->setScale(1.25f);
            star->setPosition(getContentSize().width * 0.5f, h * 0.5f);
            addChild(star, kSparkTag, kSparkTag);
            // From −10 to 9, so a star travels between −2h and 1.8h sideways.
            const float a = static_cast<float>(NodeKit::randomNumber() % 20 - 10);
            const float b = static_cast<float>(NodeKit::randomNumber() % 20 - 10);
            moves.push_back({star, Vec2(a * h / 5.f, -b * h / 5.f)});
        }
    }
    if (moves.empty()) return;
    // An egg without pieces but with stars runs the clock itself.
    engine::Node* clock = crackPieces_.empty() ? static_cast<engine::Node*>(this) : crackPieces_.front();
    clock->runAction(engine::EaseSineOut::create(engine::MoveEachBy::create(1.25f * duration, moves)));
}

engine::Sprite* BallSprite::addSpark(engine::Node* holder) {
    engine::Sprite* spark = NodeKit::frameSprite("spark_01.png");
    spark->setOpacity(220);
    // Without an animation the spark stays a still picture. The caller places it, in the holder's
    // coordinates.
    if (engine::Animate* animate = RKMachine::createAnimate("spark_%02d.png", 1, 3, 0.15f)) {
        spark->runAction(engine::RepeatForever::create(animate));
    }
    holder->addChild(spark);
    return spark;
}

void BallSprite::transformToBoom() {
    // Set directly and not through setNewType, which would swap the picture for the blue fallback,
    // as kind 18 has no row in the table.
    setBallColor(BallKind::Dynamite);
    if (engine::Node* marking = getChildByTag(kBonusTag)) {
        marking->setVisible(false);
        storeBallBonus(BallMarking::None);
    }
    const engine::Size size = getContentSize();
    engine::Sprite* boom = NodeKit::frameSprite("boom.png");
    boom->setPosition(size.width * 0.5f, size.height * 0.75f);
    boom->setScale(1.15f);
    addChild(boom, kBoomTag, kBoomTag);
    engine::Sprite* spark = addSpark(boom);
    spark->setPosition(0.3f * spark->getContentSize().width, 0.75f * boom->getContentSize().height);
    boom->runAction(engine::Blink::create(0.75f, 4));
}

// Picks one of three sticks, starts it at the egg's centre and slides it to `to` in a quarter of a
// second. The spark is the stick's child, so it rides along and `sparkAt` is measured on the
// stick, while `to` is measured on the egg.
void BallSprite::addExplosive() {
    setIsAddExplosive(true);
    const int v = NodeKit::randomNumber() % 3;
    engine::Sprite* stick = NodeKit::frameSprite(NodeKit::frameName("dynamite_%02d.png", v + 1));
    const engine::Size egg = getContentSize();
    stick->setPosition(egg.width * 0.5f, egg.height * 0.5f);
    addChild(stick, -1);
    engine::Sprite* spark = addSpark(stick);
    const engine::Size sz = stick->getContentSize();
    const float sparkWidth = spark->getContentSize().width;
    Vec2 to, sparkAt;
    switch (v) {
        case 0:
            to = {egg.width * 0.5f - 0.4f * sz.width, 0.8f * egg.height};
            sparkAt = {0.3f * sparkWidth, 0.85f * sz.height};
            break;
        case 1:
            to = {0.3f * egg.width, egg.height};
            sparkAt = {1.5f * sparkWidth, 0.99f * sz.height};
            break;
        default:
            to = {0.5f * egg.width, 1.1f * egg.height};
            sparkAt = {0.55f * sz.width, 0.99f * sz.height};
            break;
    }
    spark->setPosition(sparkAt);
    stick->runAction(engine::MoveTo::create(0.25f, to));
}

void BallSprite::shake() {
    setIsShaking(true);
    // The flag is cleared by the last step of the sequence, so an egg broken before then takes the
    // shaking branch of breakEggAnimation.
    runAction(engine::Sequence::create(FShake::actionWithDuration(4.f, 1.5f),
                                       engine::CallFunc::create([this] { setIsShaking(false); })));
}
