#pragma once
// The JSON the engine and its hosts write (the store's JSON view, scene dumps, call logs): nlohmann's, with
// keys kept in the order they were added and floats kept as floats, so 0.35f is written "0.35".

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  float>;

// One line of JSON text. NaN and the infinities become null; bytes that are not UTF-8 become U+FFFD instead of
// stopping the write.
std::string jsonText(const Json& value);

}  // namespace engine
