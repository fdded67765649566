// The desktop program's script language: every line checked before anything runs.
#include "FuzzSupport.h"
#include "host/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quietLog();
    host::Script script;
    std::string error;
    const bool ok = host::parseScript(fuzzing::textOf(data, size), "fuzz", script, error);
    if (!ok && error.empty()) __builtin_trap();  // a refused script always says why
    return 0;
}
