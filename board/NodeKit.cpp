#include "board/NodeKit.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "services/SoundManager.h"

namespace NodeKit {

engine::Sprite* frameSprite(const std::string& frameName) {
    if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(frameName) != nullptr) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName)) return sprite;
    }
    return engine::Sprite::create();  // the frame cache has said which frame is missing, once
}

engine::Sprite* fileSprite(const std::string& file) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::log("board", "missing picture: %s", file.c_str());
    return engine::Sprite::create();
}

std::string frameName(const char* format, int number) {
    char name[128];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

engine::Action* after(engine::Node* node, float seconds, std::function<void()> then) {
    return node->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                                    engine::CallFunc::create(std::move(then))));
}

int randomNumber() { return std::rand(); }

void playEffect(const std::string& name) { SoundManager::getInstance()->playEffect(name); }

}  // namespace NodeKit
