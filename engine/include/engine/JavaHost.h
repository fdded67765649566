#pragma once
// Calls into the application's host: static methods of a host class, found by class name, method name and JNI
// signature, the way the phone build reaches its Java side.
//
//     HostMethodInfo t;
//     if (JavaHost::getStaticMethodInfo(t, kActivityClass, "GetBannerHeight", "()F")) {
//         float height = JavaHost::callStaticFloatMethod(t);
//         JavaHost::releaseMethodInfo(t);
//     }
//
// A method that is not there makes the look-up return false and the caller takes its own failure path. Nothing
// is cached: every call looks the method up again. Behind the facade sits a `HostBackend`: the desktop program's
// `HostRegistry`, or a JVM. Host → native callbacks are queued with runOnMainThread and run by the director.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// One argument of a host call: Java's String, int, long, boolean and float.
using HostArg = std::variant<std::string, int32_t, int64_t, bool, float>;
// What a host method returns: nothing (void), a boolean or a float.
using HostResult = std::variant<std::monostate, bool, float>;

// A found method. The backend fills `classRef`/`methodRef` (a JVM backend keeps its jclass and jmethodID there).
struct HostMethodInfo {
    std::string className;
    std::string methodName;
    std::string signature;
    void* classRef = nullptr;
    void* methodRef = nullptr;
};

class HostBackend {
public:
    virtual ~HostBackend() = default;
    // Fills info's refs when the class has a static method of that name and signature.
    virtual bool findStaticMethod(HostMethodInfo& info) = 0;
    // Calls a found method; `args` already match the signature's parameters.
    virtual HostResult callStaticMethod(const HostMethodInfo& info, const std::vector<HostArg>& args) = 0;
    // Drops what findStaticMethod holds (a JVM backend deletes its local class reference).
    virtual void release(HostMethodInfo&) {}
};

class JavaHost {
public:
    // Installs a backend; null puts an empty HostRegistry back (every look-up then fails).
    static void setBackend(std::unique_ptr<HostBackend> backend);
    static HostBackend& backend();

    static bool getStaticMethodInfo(HostMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    // The call forms. Each checks that the signature's result and parameters match the form and the arguments;
    // a mismatch, or an info that was never found, logs one line and returns the failure value (false, 0.0).
    static void callStaticVoidMethod(HostMethodInfo& info, const std::vector<HostArg>& args);
    static bool callStaticBooleanMethod(HostMethodInfo& info, const std::vector<HostArg>& args);
    static float callStaticFloatMethod(HostMethodInfo& info, const std::vector<HostArg>& args);
    static void releaseMethodInfo(HostMethodInfo& info);

    // Convenience forms: callStaticVoidMethod(t, "name", 12).
    template <typename... Args>
        requires(!(std::is_same_v<std::remove_cvref_t<Args>, std::vector<HostArg>> || ...))
    static void callStaticVoidMethod(HostMethodInfo& info, Args&&... args) {
        callStaticVoidMethod(info, std::vector<HostArg>{toHostArg(std::forward<Args>(args))...});
    }
    template <typename... Args>
        requires(!(std::is_same_v<std::remove_cvref_t<Args>, std::vector<HostArg>> || ...))
    static bool callStaticBooleanMethod(HostMethodInfo& info, Args&&... args) {
        return callStaticBooleanMethod(info, std::vector<HostArg>{toHostArg(std::forward<Args>(args))...});
    }
    template <typename... Args>
        requires(!(std::is_same_v<std::remove_cvref_t<Args>, std::vector<HostArg>> || ...))
    static float callStaticFloatMethod(HostMethodInfo& info, Args&&... args) {
        return callStaticFloatMethod(info, std::vector<HostArg>{toHostArg(std::forward<Args>(args))...});
    }

    // Host → native callbacks: any thread may queue, the director drains once per frame on the main thread.
    // A callback queued while draining runs at the next drain. Returns how many ran.
    static void runOnMainThread(std::function<void()> callback);
    static size_t drainMainThreadQueue();

    // The frame number that HostRegistry stamps on recorded calls (0 by default).
    static void setFrameCounter(std::function<uint64_t()> counter);
    static uint64_t currentFrame();

private:
    static HostArg toHostArg(const char* text) { return HostArg(std::string(text ? text : "")); }
    static HostArg toHostArg(const std::string& text) { return HostArg(text); }
    static HostArg toHostArg(bool value) { return HostArg(value); }
    static HostArg toHostArg(float value) { return HostArg(value); }
    static HostArg toHostArg(double value) { return HostArg(static_cast<float>(value)); }
    static HostArg toHostArg(int32_t value) { return HostArg(value); }
    static HostArg toHostArg(int64_t value) { return HostArg(value); }
};

// The JNI type letter of an argument: 'L' (String), 'I', 'J', 'Z', 'F'.
char hostArgType(const HostArg& arg);

}  // namespace engine
