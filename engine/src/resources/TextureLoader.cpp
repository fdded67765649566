// Asynchronous side of the texture cache: a few loader threads decode pictures; each finished request is
// handed to the main thread through the director and completes there, in a later frame, exactly once. A
// load that fails completes with null, so nothing waits forever.

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "resources/ImageDecoder.h"
#include "resources/TextureCacheImpl.h"

namespace engine {

namespace {

struct Decoded {
    std::string file, path;
    std::shared_ptr<TexturePixels> pixels;
    int width = 0, height = 0;
    bool ok = false;
};

using DecodedHandler = std::function<void(Decoded&)>;

class Loader {
public:
    static Loader& shared() {
        static Loader loader;
        return loader;
    }

    // `onMainThread` gets the result in a later frame.
    void enqueue(std::string file, DecodedHandler onMainThread) {
        std::lock_guard lock(mutex_);
        startWorkersLocked();
        queue_.push_back({std::move(file), std::move(onMainThread)});
        wake_.notify_one();
    }

    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
    }

    ~Loader() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

private:
    struct Request {
        std::string file;
        DecodedHandler onMainThread;
    };

    void startWorkersLocked() {
        if (!workers_.empty()) return;
        // Sheets arrive a few at a time at start-up; one thread each keeps the splash short.
        unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { run(); });
    }

    void run() {
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                request = std::move(queue_.front());
                queue_.pop_front();
                ++busy_;
            }
            auto result = std::make_shared<Decoded>();
            result->file = request.file;
            result->path = resolveImagePath(request.file);
            result->ok = decodeImage(result->path, result->pixels, result->width, result->height);
            Director::getInstance()->runOnMainThread(
                [result, handler = std::move(request.onMainThread)] { handler(*result); });
            {
                std::lock_guard lock(mutex_);
                --busy_;
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Request> queue_;
    std::vector<std::thread> workers_;
    int busy_ = 0;
    bool stopping_ = false;
};

}  // namespace

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture2D*)> callback) {
    if (Texture2D* cached = getTextureForKey(file)) {
        // Already there: still answered in a later frame, like every other request.
        RefPtr<Texture2D> texture(cached);
        Director::getInstance()->runOnMainThread([texture, callback = std::move(callback)] {
            if (callback) callback(texture.get());
        });
        return;
    }
    Loader::shared().enqueue(file, [callback = std::move(callback)](Decoded& result) {
        TextureCache* cache = TextureCache::getInstance();
        // Another request (or a synchronous load) may have cached the file meanwhile: one texture per name.
        Texture2D* texture = cache->getTextureForKey(result.file);
        if (!texture && result.ok) {
            texture = Texture2D::create(result.path, result.width, result.height, std::move(result.pixels));
            cache->impl_->textures[result.file] = texture;
        }
        if (!texture) logMissingImage(result.file);
        if (callback) callback(texture);
    });
}

void TextureCache::waitForQueue() { Loader::shared().waitUntilIdle(); }

}  // namespace engine
