#include "board/NodeKit.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Actions.h"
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

void playEffect(const std::string& name) { SoundManager::getInstance()->playEffect(name); }

}  // namespace NodeKit
