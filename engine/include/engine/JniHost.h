#pragma once
// The host behind a real JVM: static methods found with FindClass/GetStaticMethodID and called with the
// Call*MethodA forms. Built only with PELLOMAR_WITH_JVM (it needs the JDK's jni.h).
//
// Calls run on the thread that makes them; a thread the JVM does not know yet is attached on its first call.
// Texts go to Java through NewStringUTF; every local reference made for a call is deleted after it.

#include "engine/JavaHost.h"

struct JavaVM_;

namespace engine {

class JniHost : public HostBackend {
public:
    explicit JniHost(JavaVM_* vm) : vm_(vm) {}

    bool findStaticMethod(HostMethodInfo& info) override;
    HostResult callStaticMethod(const HostMethodInfo& info, const std::vector<HostArg>& args) override;
    // Deletes the local class reference the look-up made.
    void release(HostMethodInfo& info) override;

private:
    JavaVM_* vm_;
};

}  // namespace engine
