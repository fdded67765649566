/*
 * Turns text into a quoted JSON string literal, escaping quotes, backslashes and control
 * characters in one pass.
 */
#include "engine/JsonText.h"

namespace engine {

std::string jsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char ch : text) {
        // Unsigned, because where char is signed a UTF-8 byte such as 0xC3 is negative and would
        // pass the < 0x20 test.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += ch;  // UTF-8 passes through
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace engine
