// Synchronous side of the texture cache: lookup, decode through the installed decoder, and removal.
#include <mutex>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "resources/ImageDecoder.h"
#include "resources/TextureCacheImpl.h"
#include "resources/TexturePixels.h"

namespace engine {
namespace {

// The hooks are installed and read on different threads, so both are reached only under the mutex.
struct Seams {
    std::mutex mutex;
    ImageDecodeFunction decoder;
    PathResolveFunction resolver;
};

Seams& seams() {
    static Seams s;
    return s;
}

TextureCache*& instance() {
    static TextureCache* cache = nullptr;
    return cache;
}

}  // namespace

void setImageDecoder(ImageDecodeFunction decoder) {
    std::lock_guard lock(seams().mutex);
    seams().decoder = std::move(decoder);
}

void setPathResolver(PathResolveFunction resolver) {
    std::lock_guard lock(seams().mutex);
    seams().resolver = std::move(resolver);
}

std::string resolveImagePath(const std::string& name) {
    PathResolveFunction resolver;
    {
        std::lock_guard lock(seams().mutex);
        // Copied under the lock and called after it is released, so a slow resolver doesn't hold
        // up other threads and one that installs a hook itself doesn't deadlock.
        resolver = seams().resolver;
    }
    return resolver ? resolver(name) : FileUtils::getInstance()->fullPathForFilename(name);
}

bool decodeImage(const std::string& path, std::shared_ptr<TexturePixels>& pixels, int& width, int& height,
                 std::string* why) {
    ImageDecodeFunction decoder;
    {
        std::lock_guard lock(seams().mutex);
        decoder = seams().decoder;
    }
    width = height = 0;
    pixels.reset();
    if (path.empty()) return false;  // not found: the name says it all
    pixels = decoder ? decoder(path, width, height) : decodeImageFile(path, width, height);
    // Success is judged by size alone: null pixels with a size of 64x64 count as decoded, while
    // pixels with a zero side are dropped below.
    if (width > 0 && height > 0) return true;
    // Only the built-in decoder stores a reason, so with an installed one `why` is left as it was.
    if (!decoder && why) *why = takeImageDecodeError();
    pixels.reset();
    width = height = 0;
    return false;
}

TextureCache* TextureCache::getInstance() {
    if (!instance()) instance() = new TextureCache();
    return instance();
}

void TextureCache::destroyInstance() {
    delete instance();
    // The installed decoder and resolver live outside the cache and stay in place for the next
    // instance.
    instance() = nullptr;
}

TextureCache::TextureCache() : impl_(new Impl()) {}

TextureCache::~TextureCache() { delete impl_; }

Texture2D* TextureCache::addImage(const std::string& file) {
    if (Texture2D* cached = getTextureForKey(file)) return cached;
    std::string path = resolveImagePath(file);
    std::shared_ptr<TexturePixels> pixels;
    int width = 0, height = 0;
    std::string why;
    // A failure is not cached, so the next request for the name tries the file again, though the
    // log line appears once.
    if (!decodeImage(path, pixels, width, height, &why)) {
        logMissingImage(file, why);
        return nullptr;
    }
    Texture2D* texture = Texture2D::create(path, width, height, std::move(pixels));
    // Stored under the requested name, not the resolved path: two names leading to one file give
    // two textures.
    impl_->textures[file] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = impl_->textures.find(file);
    return it == impl_->textures.end() ? nullptr : it->second.get();
}

// A texture only the cache holds has one reference (the cache's); frames in the sprite-frame cache
// hold their texture, so those stay.
void TextureCache::removeUnusedTextures() {
    for (auto it = impl_->textures.begin(); it != impl_->textures.end();) {
        // A texture in the current autorelease pool is kept even at a count of one.
        if (it->second->getReferenceCount() == 1 && !AutoreleasePool::current().contains(it->second.get())) {
            it = impl_->textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Textures referenced elsewhere live on, but the next request for their name decodes the file into
// a new one.
void TextureCache::removeAllTextures() { impl_->textures.clear(); }

}  // namespace engine
