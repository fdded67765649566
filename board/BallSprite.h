#pragma once
// One egg: on the wall, in the slingshot, beside it, carried by the visitor, or breaking. It knows its kind,
// marking, grid cell and flags (BoardEgg) and how to show itself breaking, turning into dynamite, carrying a
// decorative stick and shaking before it hatches. The boards move it.

#include <string>
#include <vector>

#include "board/BoardEgg.h"
#include "engine/Sprite.h"

class BallSprite : public engine::Sprite, public BoardEgg {
public:
    // Null when the kind's picture is not in the sprite-frame cache.
    static BallSprite* createWithColor(BallColor kind);
    // From a picture name; the kind follows from the name. A fossil egg made this way starts transparent.
    static BallSprite* createWithString(const std::string& pictureName);

    virtual bool initWithColor(BallColor kind);
    virtual bool initWithString(const std::string& pictureName);
    const char* getClassName() const override { return "BallSprite"; }

    static std::string getBallNameByColor(BallColor kind);
    static BallColor getBallColorFromString(const std::string& pictureName);
    static std::string getBallCrackFormatByColor(BallColor kind);
    // Rows above round(22 × max(1, device scale)) are above the screen: their eggs are hidden.
    static int visibleRowLimit();

    engine::Vec2 eggPosition() const override { return getPosition(); }
    void setEggPosition(const engine::Vec2& position) override { setPosition(position); }
    using engine::Node::setPosition;
    void setPosition(const engine::Vec2& position) override;

    // Kind and picture; the children stay.
    void setNewType(BallColor kind);
    // Stores the marking and, for 1..4, adds its picture (an earlier one is not removed).
    void setBallBonus(BallBonus bonus);
    // Debugging aid: "column:row" on the egg.
    void showMatrixIndex();

    void startMove(const engine::Vec2& direction, float, float);
    void snaped();
    // Only when a board schedules it: moves by direction × dt × 750.
    void update(float dt) override;

    // `speed` scales the duration of the fall (1.05 in play, 0.9 at the end of a game).
    void breakEggAnimation(float speed, bool fall, bool stars);
    void transformToBoom();
    void addExplosive();
    void shake();

    const std::vector<engine::Sprite*>& getCrackPieces() const { return crackPieces_; }

    static constexpr int kBonusTag = 0;
    static constexpr int kSparkTag = 2;
    static constexpr int kBoomTag = 4;
    static constexpr int kIndexLabelTag = 9;

protected:
    BallSprite() = default;
    void matrixIndexChanged() override;

private:
    bool initCommon(BallColor kind);
    void initBreakAnimation();
    // The sparkling fuse: "spark_01.png" at opacity 220 looping its three frames, added to `holder`.
    static engine::Sprite* addSpark(engine::Node* holder);

    std::vector<engine::Sprite*> crackPieces_;
};
