/*
 * Answers host calls from a table of C++ functions keyed by class, method and exact signature, so
 * no JVM is needed. A look-up only marks the info as found; the call itself finds the function
 * again by key. Argument types are not compared with the signature here: JavaHost's call methods
 * do that first.
 */
#include "engine/HostRegistry.h"

#include "engine/Log.h"
#include "host/JniSignature.h"

namespace engine {

bool HostRegistry::add(const std::string& className, const std::string& methodName, const std::string& signature,
                       Method method) {
    if (!parseJniSignature(signature) || !method) {
        log("host", "cannot register %s.%s%s: unsupported signature", className.c_str(), methodName.c_str(),
            signature.c_str());
        return false;
    }
    // An existing entry with the same key is replaced, while overloads with other signatures stay
    // separate.
    methods_[Key{className, methodName, signature}] = std::move(method);
    return true;
}

bool HostRegistry::remove(const std::string& className, const std::string& methodName,
                          const std::string& signature) {
    return methods_.erase(Key{className, methodName, signature}) > 0;
}

bool HostRegistry::has(const std::string& className, const std::string& methodName,
                       const std::string& signature) const {
    return methods_.count(Key{className, methodName, signature}) > 0;
}

std::vector<HostCall> HostRegistry::callsTo(const std::string& methodName) const {
    std::vector<HostCall> matching;
    for (const HostCall& call : calls_)
        if (call.methodName == methodName) matching.push_back(call);
    return matching;
}

// The registry has no handles to hand out; a found method is marked with its own entry.
bool HostRegistry::findStaticMethod(HostMethodInfo& info) {
    auto found = methods_.find(Key{info.className, info.methodName, info.signature});
    if (found == methods_.end()) return false;
    info.methodRef = &found->second;
    return true;
}

HostResult HostRegistry::callStaticMethod(const HostMethodInfo& info, const std::vector<HostArg>& args) {
    HostCall call{JavaHost::currentFrame(), info.className, info.methodName, info.signature, args};
    // The observer runs before the call is recorded, so callsTo does not list it yet at that
    // point. Both steps happen even when the method has since been removed and the caller gets a
    // default result.
    if (observer_) observer_(call);
    calls_.push_back(std::move(call));
    // Looked up again: the method may have been removed since the look-up (the info is not a cache).
    auto found = methods_.find(Key{info.className, info.methodName, info.signature});
    if (found == methods_.end()) return HostResult{};
    return found->second(args);
}

}  // namespace engine
