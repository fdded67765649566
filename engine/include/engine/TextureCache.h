#pragma once
// Decoded pictures by path. Asynchronous loads decode on a loader thread; their callbacks run on the main
// thread in a later frame, once per request, in completion order; a failed load calls back with null.

#include <functional>
#include <string>

#include "engine/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // Synchronous; the name goes through the search paths. Null (and one log line) when missing.
    Texture2D* addImage(const std::string& file);
    void addImageAsync(const std::string& file, std::function<void(Texture2D*)> callback);
    Texture2D* getTextureForKey(const std::string& file) const;
    // Drops textures that nothing uses: no sprite, no cached sprite frame, no other holder.
    void removeUnusedTextures();
    void removeAllTextures();
    // Blocks until the loader thread is idle (tests and shutdown).
    void waitForQueue();

    ~TextureCache();

private:
    TextureCache();
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
