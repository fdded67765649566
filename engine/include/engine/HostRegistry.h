#pragma once
// The host without a JVM: the desktop program (or a test) registers the static methods it provides, each as a
// function, and sees every call made to them.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/JavaHost.h"

namespace engine {

struct HostCall {
    uint64_t frame = 0;
    std::string className;
    std::string methodName;
    std::string signature;
    std::vector<HostArg> args;
};

class HostRegistry : public HostBackend {
public:
    using Method = std::function<HostResult(const std::vector<HostArg>& args)>;
    using CallObserver = std::function<void(const HostCall&)>;

    // Registers (or replaces) a static method. A signature that host calls cannot carry is refused with a log line.
    bool add(const std::string& className, const std::string& methodName, const std::string& signature,
             Method method);
    bool remove(const std::string& className, const std::string& methodName, const std::string& signature);
    bool has(const std::string& className, const std::string& methodName, const std::string& signature) const;

    // Sees every call, before the method runs; null removes it.
    void setCallObserver(CallObserver observer) { observer_ = std::move(observer); }
    // Every call, in order.
    const std::vector<HostCall>& calls() const { return calls_; }
    std::vector<HostCall> callsTo(const std::string& methodName) const;
    void clearCalls() { calls_.clear(); }

    bool findStaticMethod(HostMethodInfo& info) override;
    HostResult callStaticMethod(const HostMethodInfo& info, const std::vector<HostArg>& args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Method> methods_;
    std::vector<HostCall> calls_;
    CallObserver observer_;
};

}  // namespace engine
