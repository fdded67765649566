/*
 * Parses a signature from left to right into one letter per parameter and a result letter, and
 * gives up at the first type it does not know.
 */
#include "host/JniSignature.h"

namespace engine {

std::optional<JniSignature> parseJniSignature(std::string_view signature) {
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (signature.size() < 3 || signature.front() != '(') return std::nullopt;
    JniSignature parsed;
    size_t at = 1;
    while (at < signature.size() && signature[at] != ')') {
        const char type = signature[at];
        if (type == 'I' || type == 'J' || type == 'Z' || type == 'F') {
            parsed.parameters += type;
            ++at;
        } else if (signature.substr(at, kString.size()) == kString) {
            parsed.parameters += 'L';
            at += kString.size();
        } else {
            return std::nullopt;
        }
    }
    // For "(Ljava/lang/String;I)V" the position goes from 1 to 19 to 20, and 20 + 2 equals the
    // length of 22. Without a ')' the position is already at the end and the test fails.
    if (at + 2 != signature.size()) return std::nullopt;  // needs ')' and exactly one result letter
    parsed.result = signature[at + 1];
    if (parsed.result != 'V' && parsed.result != 'Z' && parsed.result != 'F') return std::nullopt;
    return parsed;
}

}  // namespace engine
