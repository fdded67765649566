#pragma once
// Reads XML property lists (the format sprite-sheet packers write frame lists in) into a Value:
// dict → ValueMap, array → ValueVector, string/date/data → text (data stays base64 text), integer → int
// (a number beyond the int range becomes a double), real → double, true/false → bool.

#include <optional>
#include <string>

#include "engine/Value.h"

namespace engine {

// The root value of the list, or nothing with a one-line reason in *error.
std::optional<Value> parsePropertyList(const std::string& xml, std::string* error = nullptr);

}  // namespace engine
