#pragma once
// The texture cache's state, shared by the files that implement it (synchronous core, asynchronous loader).

#include <map>
#include <string>

#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

struct TextureCache::Impl {
    // Keyed by the name the game asked for.
    std::map<std::string, RefPtr<Texture2D>> textures;
};

}  // namespace engine
