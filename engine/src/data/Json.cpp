/*
 * Serializes JSON compactly, replacing invalid UTF-8 instead of throwing an exception.
 */
#include "engine/Json.h"

namespace engine {

std::string jsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace engine
