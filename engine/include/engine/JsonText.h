#pragma once
// JSON text pieces for the engine's own exports (the store's JSON view) and for hosts that write JSON.

#include <string>
#include <string_view>

namespace engine {

// `text` as a quoted JSON string: quotes, backslashes and control characters escaped, UTF-8 passed through.
std::string jsonQuote(std::string_view text);

}  // namespace engine
