#pragma once
// After every frame of a debug or sanitizer build (compiled in unless NDEBUG), the desktop program gathers
// the facts of FrameRules from the running scene and holds them to its rules: a broken rule aborts the
// program with the rule's name, at the frame that broke it. Every board passes through the same checks:
// they read the running game through RunningGame and the board core every mode shares.

#include <cstdint>

#include "host/FrameRules.h"

namespace engine {
class Scene;
}

namespace host {

class FrameChecks {
public:
    // Whether this build checks its frames.
    static constexpr bool kEnabled =
#ifdef NDEBUG
        false;
#else
        true;
#endif

    // The facts of `scene` as it stands.
    static FrameFacts gather(const engine::Scene* scene);

    // Checks the frame just run (nothing in a build without the checks).
    void afterFrame(const engine::Scene* scene, uint64_t frame);
    // The running game's score was set from outside (a script's end-game): it may go down once.
    void forgetScore() { rules_ = rules_.withoutScore(); }

private:
    FrameRules rules_;
};

}  // namespace host
