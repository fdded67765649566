/*
 * Appends JSON to one string as calls arrive, with no tree in between. Each value, key and opening
 * bracket first passes through separate, which decides on a comma from the stack of open
 * containers and the flag set by key. Begin and end calls must be paired, as each end pops the
 * entry its begin pushed.
 */
#include "host/Json.h"

#include <charconv>
#include <cmath>

namespace host {

// In an array, the values 1 and 2 come out as "[1, 2]": the first clears the container's flag, the
// second finds it cleared. A value right after its key takes no comma, and outside any container
// none is written.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ", ";
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    first_.pop_back();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    first_.pop_back();
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    out_ += jsonQuote(name);
    out_ += ": ";
    // Set after separate has run, so it applies to the value that follows and not to the key
    // itself.
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    out_ += jsonQuote(text);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
    separate();
    out_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(uint64_t number) {
    separate();
    out_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    separate();
    if (!std::isfinite(number)) {
        out_ += "null";
        return *this;
    }
    // Negative zero compares equal to zero, so this replaces it with the positive one.
    if (number == 0.0) number = 0.0;  // no "-0"
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    // to_chars writes no terminator, so the end comes from result.ptr.
    out_.append(buffer, result.ptr);
    return *this;
}

// Kept apart from the double overload: 0.1f is written as 0.1 here, but widened to double it would
// need 0.10000000149011612.
JsonWriter& JsonWriter::value(float number) {
    separate();
    if (!std::isfinite(number)) {
        out_ += "null";
        return *this;
    }
    if (number == 0.f) number = 0.f;
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out_.append(buffer, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

}  // namespace host
