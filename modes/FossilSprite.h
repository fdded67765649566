#pragma once
// The fossil fragment buried in a fossil stage: its picture at twice its size with a slowly breathing glow
// behind it, fastened to the wall's anchor egg so that it follows the egg wherever the egg goes (the slide-in,
// stomps, the creep and the anchor's fall).

#include <string>

#include "engine/Ref.h"
#include "engine/Sprite.h"

class FossilSprite : public engine::Sprite {
public:
    FossilSprite() = default;  // for createRef; use create()
    // Null when the picture is not in the sprite-frame cache.
    static FossilSprite* create(const std::string& name);
    bool init(const std::string& name);
    const char* getClassName() const override { return "FossilSprite"; }

    // From now on the fragment keeps its present offset from `node` (null: it stays where it is). It holds on
    // to the node, so an egg taken off the board meanwhile only stops moving it.
    void setTarget(engine::Node* node);
    engine::Node* getTarget() const { return target_.get(); }
    engine::Vec2 getOffset() const { return offset_; }
    // The glow behind the picture, or null when the picture has no "_blur" twin.
    engine::Sprite* getGlow() const { return glow_; }

    void update(float dt) override;

private:
    engine::RefPtr<engine::Node> target_;
    engine::Vec2 offset_;
    engine::Sprite* glow_ = nullptr;
};
