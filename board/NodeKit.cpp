#include "board/NodeKit.h"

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

}  // namespace NodeKit
