#pragma once
// A table of host method look-ups, walked the same way over every host backend.

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

#include "engine/JavaHost.h"

namespace platform_test {

struct LookupCase {
    const char* className;
    const char* method;
    const char* signature;
    bool found;
};

// Looks each case up through the facade and releases what it found; `check` runs after each look-up.
inline void expectLookups(std::span<const LookupCase> cases, const std::function<void()>& check = {}) {
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.method + c.signature);
        engine::HostMethodInfo info;
        EXPECT_EQ(engine::JavaHost::getStaticMethodInfo(info, c.className, c.method, c.signature), c.found);
        EXPECT_EQ(info.methodRef != nullptr, c.found) << "a found method carries its handle, a missing one none";
        if (check) check();
        engine::JavaHost::releaseMethodInfo(info);
    }
}

}  // namespace platform_test
