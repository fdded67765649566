#pragma once
// A sprite shown in part, by percentage. Bar type: the shown part grows from the midpoint along the axes
// whose change rate is 1 (midpoint (0,0), rate (0,1) fills bottom to top). ProgressTo drives it.

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { RADIAL, BAR };

    // Null without a sprite. The timer takes the sprite's content size; the sprite is not a child.
    static ProgressTimer* create(Sprite* sprite);
    virtual bool initWithSprite(Sprite* sprite);
    const char* getClassName() const override { return "ProgressTimer"; }

    // Only BAR is drawn in part; RADIAL shows the whole sprite.
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis, 1 grows with the percentage and 0 stays whole.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Clamped to 0..100.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percentage_; }
    Sprite* getSprite() const { return sprite_.get(); }

    // The shown part in the timer's own coordinates.
    Rect shownRect() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ProgressTimer() = default;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    float percentage_ = 0.f;
};

}  // namespace engine
