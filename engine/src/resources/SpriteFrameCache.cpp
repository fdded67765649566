// Named sprite frames added by hand; frame-list files are read by the frame-list loader.
#include "engine/SpriteFrameCache.h"

#include <mutex>
#include <set>

#include "engine/Log.h"

namespace engine {
namespace {

// Returns the pointer by reference so that getInstance can fill it and destroyInstance can reset
// it.
SpriteFrameCache*& instance() {
    static SpriteFrameCache* cache = nullptr;
    return cache;
}

// Names already reported missing, so each is logged once.
std::set<std::string>& reportedMissing() {
    static std::set<std::string> names;
    return names;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance()) instance() = new SpriteFrameCache();
    return instance();
}

void SpriteFrameCache::destroyInstance() {
    delete instance();
    instance() = nullptr;
    // A cache created afterwards logs missing names afresh.
    reportedMissing().clear();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // A frame keeps the first name it was given, so adding it under a second name makes an alias.
    // An existing entry of the same name is replaced.
    if (frame->getName().empty()) frame->setName(name);
    frames_[name] = frame;
}

// Silent lookup, for callers that expect a name may be absent; findSpriteFrame adds the log line.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    SpriteFrame* frame = getSpriteFrameByName(name);
    if (!frame && reportedMissing().insert(name).second) log("engine", "missing sprite frame: %s", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() { frames_.clear(); }

// Scans every frame and compares texture pointers, not names, so two textures made from one file
// count as different.
bool SpriteFrameCache::isTextureUsed(const Texture2D* texture) const {
    for (const auto& [name, frame] : frames_) {
        if (frame->getTexture() == texture) return true;
    }
    return false;
}

}  // namespace engine
