// Asynchronous side of the texture cache: a few loader threads decode pictures; each finished request is
// handed to the main thread through the director and completes there, in a later frame, exactly once. A
// load that fails completes with null, so nothing waits forever.

#include <SDL2/SDL_thread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "resources/AsyncTextureControl.h"
#include "resources/FrameListPrefetch.h"
#include "resources/ImageDecoder.h"
#include "resources/TextureCacheImpl.h"

namespace engine {

namespace {

struct Decoded {
    std::string file, path;
    std::shared_ptr<TexturePixels> pixels;
    int width = 0, height = 0;
    bool ok = false;
    std::string error;
};

using DecodedHandler = std::function<void(Decoded&)>;

// Completions on their way to the main thread, or held back by a test.
class Delivery {
public:
    // Never destroyed: a loader thread still finishing a picture while the program exits delivers into it.
    static Delivery& shared() {
        static Delivery* delivery = new Delivery();
        return *delivery;
    }
    void deliver(const std::string& file, std::function<void()> work) {
        std::lock_guard lock(mutex_);
        if (holding_)
            held_.push_back({file, std::move(work)});
        else
            Director::getInstance()->runOnMainThread(std::move(work));
    }
    void setHolding(bool hold) {
        std::lock_guard lock(mutex_);
        holding_ = hold;
        if (hold) return;
        for (Held& h : held_) Director::getInstance()->runOnMainThread(std::move(h.work));
        held_.clear();
    }
    std::vector<std::string> heldFiles() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> files;
        for (const Held& h : held_) files.push_back(h.file);
        return files;
    }
    bool release(const std::string& file) {
        std::lock_guard lock(mutex_);
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (it->file != file) continue;
            Director::getInstance()->runOnMainThread(std::move(it->work));
            held_.erase(it);
            return true;
        }
        return false;
    }

private:
    struct Held {
        std::string file;
        std::function<void()> work;
    };
    std::mutex mutex_;
    bool holding_ = false;
    std::vector<Held> held_;
};

class Loader {
public:
    static Loader& shared() {
        static Loader loader;
        return loader;
    }

    // Decodes `file`; `onMainThread` gets the result in a later frame.
    void enqueueDecode(std::string file, DecodedHandler onMainThread) {
        enqueue([file = std::move(file), handler = std::move(onMainThread)]() mutable {
            auto result = std::make_shared<Decoded>();
            result->file = file;
            result->path = resolveImagePath(file);
            result->ok = decodeImage(result->path, result->pixels, result->width, result->height, &result->error);
            Delivery::shared().deliver(file, [result, handler = std::move(handler)] { handler(*result); });
        });
    }

    void enqueue(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        startWorkersLocked();
        queue_.push_back(std::move(job));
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
    void startWorkersLocked() {
        if (!workers_.empty()) return;
        // Sheets arrive a few at a time at start-up, each with its frame list: one thread for each keeps
        // the splash short.
        unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { run(); });
    }

    void run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (stopping_) break;
                job = std::move(queue_.front());
                queue_.pop_front();
                ++busy_;
            }
            job();
            {
                std::lock_guard lock(mutex_);
                --busy_;
            }
            idle_.notify_all();
        }
        // A decoder that failed left its message in SDL's per-thread storage, which SDL frees only for the
        // threads it started itself.
        SDL_TLSCleanup();
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> workers_;
    int busy_ = 0;
    bool stopping_ = false;
};

}  // namespace

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture2D*)> callback) {
    if (Texture2D* cached = getTextureForKey(file)) {
        // Already there: still answered in a later frame, like every other request.
        RefPtr<Texture2D> texture(cached);
        Delivery::shared().deliver(file, [texture, callback = std::move(callback)] {
            if (callback) callback(texture.get());
        });
        return;
    }
    Loader::shared().enqueueDecode(file, [callback = std::move(callback)](Decoded& result) {
        TextureCache* cache = TextureCache::getInstance();
        // Another request (or a synchronous load) may have cached the file meanwhile: one texture per name.
        Texture2D* texture = cache->getTextureForKey(result.file);
        if (!texture && result.ok) {
            texture = Texture2D::create(result.path, result.width, result.height, std::move(result.pixels));
            cache->impl_->textures[result.file] = texture;
        }
        if (!texture) logMissingImage(result.file, result.error);
        if (callback) callback(texture);
    });
    // A sheet's frame list is usually added in the completion: read it meanwhile on another thread.
    Loader::shared().enqueue([list = frameListNameFor(file)] { prefetchFrameList(list); });
}

void TextureCache::waitForQueue() { Loader::shared().waitUntilIdle(); }

void holdTextureCompletions(bool hold) { Delivery::shared().setHolding(hold); }
std::vector<std::string> heldTextureCompletions() { return Delivery::shared().heldFiles(); }
bool releaseTextureCompletion(const std::string& file) { return Delivery::shared().release(file); }

}  // namespace engine
