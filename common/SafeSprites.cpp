/*
 * Tries the named picture first and falls back to an empty sprite.
 */
#include "common/SafeSprites.h"

#include "engine/SpriteFrameCache.h"

namespace SafeSprites {

engine::Sprite* frameSprite(const std::string& frameName) {
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frameName)) {
        // A frame that is found but yields no sprite falls through to the same empty sprite.
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame)) return sprite;
    }
    return engine::Sprite::create();
}

engine::Sprite* fileSprite(const std::string& file) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    return engine::Sprite::create();
}

}  // namespace SafeSprites
