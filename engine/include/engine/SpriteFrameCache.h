#pragma once
// Named sprite frames, fed from frame lists (property lists exported by sprite-sheet packers) or by hand.

#include <string>
#include <unordered_map>

#include "engine/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads the frame list and its texture (the texture named in the list, else the list's name with
    // ".png"). A missing list adds nothing, silently; a malformed one logs one line and adds nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    // Same, with a texture already loaded.
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Frames with sizes only (headless tests): the texture has no pixels.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when absent (no log: callers use it to test existence).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Like getSpriteFrameByName, but a missing name is logged once ("missing sprite frame: <name>").
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    bool isTextureUsed(const Texture2D* texture) const;
    size_t size() const { return frames_.size(); }

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
