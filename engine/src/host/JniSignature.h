#pragma once
// The part of JNI method signatures that host calls use: "(Ljava/lang/String;I)V" → parameters "LI", result 'V'.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JniSignature {
    std::string parameters;  // one letter each: 'L' (java.lang.String), 'I', 'J', 'Z', 'F'
    char result = 'V';       // 'V', 'Z' or 'F'
};

// Null for a malformed signature or one with a type host calls do not carry (arrays, other classes, ...).
std::optional<JniSignature> parseJniSignature(std::string_view signature);

}  // namespace engine
