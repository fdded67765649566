/*
 * Remembers in a flag that is never cleared that some write failed, and prints one message for
 * each distinct `what`, with a lock around the set for concurrent callers.
 */
#include "host/WriteFailures.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

namespace host {

namespace {
std::atomic<bool> failed{false};
}

void reportFailedWrite(const std::string& what, const std::string& why) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    failed = true;
    std::lock_guard lock(mutex);
    if (reported.insert(what).second) std::fprintf(stderr, "pellomar: cannot write %s: %s\n", what.c_str(), why.c_str());
}

bool anyWriteFailed() { return failed; }

}  // namespace host
