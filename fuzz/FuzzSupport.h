#pragma once
// Shared by the fuzz targets: inputs as text, and a quiet engine log (a target logs nothing per input).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"

namespace fuzzing {

inline std::string textOf(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

inline void quietLog() {
    static bool done = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)done;
}

}  // namespace fuzzing
