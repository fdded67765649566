/*
 * Checks host calls and forwards them to a replaceable backend, and queues callbacks for the main
 * thread. A caller fills a HostMethodInfo with getStaticMethodInfo, passes it to the call method
 * that fits its result type, and ends with releaseMethodInfo. Each call is compared with the
 * signature first; a mismatch is logged and yields false, 0 or nothing. All of it shares one state
 * object, in which the mutex guards the queue alone, so the backend and the frame counter must not
 * be replaced while another thread uses them.
 */
#include "engine/JavaHost.h"

#include <deque>
#include <iterator>
#include <mutex>

#include "engine/HostRegistry.h"
#include "engine/Log.h"
#include "host/JniSignature.h"

namespace engine {
namespace {

struct JavaHostState {
    std::unique_ptr<HostBackend> backend = std::make_unique<HostRegistry>();
    std::function<uint64_t()> frameCounter;
    std::mutex queueMutex;
    std::deque<std::function<void()>> queue;
};

// Built on first use, so it is ready even for calls made while other files' static objects are
// being initialised.
JavaHostState& state() {
    static JavaHostState s;
    return s;
}

std::string describe(const HostMethodInfo& info) { return info.className + "." + info.methodName + info.signature; }

// Whether a found method may be called with this form and these arguments; logs why not.
bool callable(const HostMethodInfo& info, char form, const std::vector<HostArg>& args) {
    // One reference is enough: HostRegistry sets only methodRef, while JniHost sets both.
    if (!info.classRef && !info.methodRef) {
        log("host", "%s was called without a successful look-up", describe(info).c_str());
        return false;
    }
    const std::optional<JniSignature> signature = parseJniSignature(info.signature);
    if (!signature || signature->result != form) {
        log("host", "%s called with the wrong call form '%c'", describe(info).c_str(), form);
        return false;
    }
    // Types must match letter for letter, with no widening: a string and an int32_t give "LI", but
    // an int64_t gives "J" and is turned down where the signature has 'I'.
    std::string given;
    for (const HostArg& arg : args) given += hostArgType(arg);
    if (given != signature->parameters) {
        log("host", "%s called with arguments of types \"%s\"", describe(info).c_str(), given.c_str());
        return false;
    }
    return true;
}

}  // namespace

char hostArgType(const HostArg& arg) {
    // In the order of HostArg's alternatives.
    static constexpr char kLetters[] = {'L', 'I', 'J', 'Z', 'F'};
    // Catches an added or removed alternative, but not a reordering, which would silently give
    // wrong letters.
    static_assert(std::size(kLetters) == std::variant_size_v<HostArg>);
    return kLetters[arg.index()];
}

void JavaHost::setBackend(std::unique_ptr<HostBackend> backend) {
    // A null backend selects a fresh HostRegistry, so the pointer is never null. Infos found
    // through the old backend must be released before the switch.
    state().backend = backend ? std::move(backend) : std::make_unique<HostRegistry>();
}

HostBackend& JavaHost::backend() { return *state().backend; }

bool JavaHost::getStaticMethodInfo(HostMethodInfo& info, const char* className, const char* methodName,
                                   const char* signature) {
    // Replaces the whole info, so references from an earlier look-up must be released beforehand
    // or they are lost. Null names become empty text because std::string cannot be built from a
    // null pointer.
    info = HostMethodInfo{className ? className : "", methodName ? methodName : "", signature ? signature : ""};
    if (!parseJniSignature(info.signature)) {
        log("host", "unsupported signature %s", describe(info).c_str());
        return false;
    }
    if (!state().backend->findStaticMethod(info)) {
        // Clears whatever the backend may have left, so that callable turns this info down.
        info.classRef = info.methodRef = nullptr;
        return false;
    }
    return true;
}

void JavaHost::callStaticVoidMethod(HostMethodInfo& info, const std::vector<HostArg>& args) {
    if (callable(info, 'V', args)) state().backend->callStaticMethod(info, args);
}

bool JavaHost::callStaticBooleanMethod(HostMethodInfo& info, const std::vector<HostArg>& args) {
    if (!callable(info, 'Z', args)) return false;
    const HostResult result = state().backend->callStaticMethod(info, args);
    if (const bool* value = std::get_if<bool>(&result)) return *value;
    log("host", "%s returned no boolean", describe(info).c_str());
    return false;
}

float JavaHost::callStaticFloatMethod(HostMethodInfo& info, const std::vector<HostArg>& args) {
    if (!callable(info, 'F', args)) return 0.0f;
    const HostResult result = state().backend->callStaticMethod(info, args);
    if (const float* value = std::get_if<float>(&result)) return *value;
    log("host", "%s returned no float", describe(info).c_str());
    return 0.0f;
}

void JavaHost::releaseMethodInfo(HostMethodInfo& info) {
    if (info.classRef || info.methodRef) state().backend->release(info);
    info.classRef = info.methodRef = nullptr;
}

void JavaHost::runOnMainThread(std::function<void()> callback) {
    if (!callback) return;
    JavaHostState& s = state();
    std::lock_guard lock(s.queueMutex);
    s.queue.push_back(std::move(callback));
}

size_t JavaHost::drainMainThreadQueue() {
    JavaHostState& s = state();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(s.queueMutex);
        // Taking the whole queue lets callbacks run without the lock, so they can queue more work
        // without deadlock. That work waits for the next drain: if the first of two callbacks adds
        // a third, this returns 2.
        batch.swap(s.queue);
    }
    for (auto& callback : batch) callback();
    return batch.size();
}

void JavaHost::setFrameCounter(std::function<uint64_t()> counter) { state().frameCounter = std::move(counter); }

uint64_t JavaHost::currentFrame() {
    const auto& counter = state().frameCounter;
    return counter ? counter() : 0;
}

}  // namespace engine
