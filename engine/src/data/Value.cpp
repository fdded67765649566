/*
 * Converts, copies, compares and prints a dynamically typed value held in one variant. Vectors and
 * maps sit behind owning pointers, so copies are written by hand and are deep, while moves leave
 * the source Null. The scalar readers convert between types and fall back to 0, false or empty
 * text instead of failing. The container readers differ by constness: on a const value a type
 * mismatch yields a shared empty container, on a mutable one it replaces the contents.
 */
#include "engine/Value.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace engine {
namespace {

// Targets for the references returned when a type does not match or a key is missing; a local
// empty object would leave the caller with a dangling reference.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const Value kNull;

// Gives the fewest digits that read back as the same double: 0.1 becomes "0.1" and 1.0 becomes
// "1".
std::string shortestDecimal(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating zero, so the end of the text has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

Value::Value(ValueVector v) : data_(Box<ValueVector>{std::make_unique<ValueVector>(std::move(v))}) {}
Value::Value(ValueMap v) : data_(Box<ValueMap>{std::make_unique<ValueMap>(std::move(v))}) {}

Value::Value(const Value& other) { *this = other; }

// A moved-from variant keeps its alternative, which for a container would be a box with a null
// pointer that asValueVector or asValueMap would dereference. Resetting the source to Null
// prevents that.
Value::Value(Value&& other) noexcept : data_(std::move(other.data_)) { other.data_ = std::monostate{}; }

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        data_ = std::move(other.data_);
        other.data_ = std::monostate{};
    }
    return *this;
}

// A container is cloned into a new allocation and its elements go through the copy constructor,
// which comes back here, so nested values are copied to full depth.
Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    switch (other.getType()) {
        case Type::Vector: data_ = Box<ValueVector>{std::make_unique<ValueVector>(other.asValueVector())}; break;
        case Type::Map: data_ = Box<ValueMap>{std::make_unique<ValueMap>(other.asValueMap())}; break;
        case Type::Null: data_ = std::monostate{}; break;
        case Type::Bool: data_ = std::get<bool>(other.data_); break;
        case Type::Int: data_ = std::get<int>(other.data_); break;
        case Type::Double: data_ = std::get<double>(other.data_); break;
        case Type::String: data_ = std::get<std::string>(other.data_); break;
    }
    return *this;
}

// Fractions are cut toward zero (3.9 gives 3, -3.9 gives -3) and numbers out of range stop at the
// int limits. Null and containers give 0.
int Value::asInt() const {
    switch (getType()) {
        case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
        case Type::Int: return std::get<int>(data_);
        case Type::Double: {
            double d = std::get<double>(data_);
            // NaN and out-of-range doubles must be caught before the cast, which is undefined for
            // them.
            if (std::isnan(d)) return 0;
            if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
            if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
            return static_cast<int>(d);
        }
        case Type::String: {
            const std::string& s = std::get<std::string>(data_);
            errno = 0;
            // strtoll stops at the first character that does not fit: "12px" gives 12, "3.9" gives
            // 3, "px" gives 0. Beyond long long it saturates, so the clamp still ends at the
            // matching int limit.
            return clampToInt(std::strtoll(s.c_str(), nullptr, 10));
        }
        default: return 0;
    }
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Int: return std::get<int>(data_);
        case Type::Double: return std::get<double>(data_);
        case Type::String: return std::strtod(std::get<std::string>(data_).c_str(), nullptr);
        default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (getType()) {
        case Type::Bool: return std::get<bool>(data_);
        case Type::Int: return std::get<int>(data_) != 0;
        case Type::Double: return std::get<double>(data_) != 0.0;
        case Type::String: {
            const std::string& s = std::get<std::string>(data_);
            // These two words count in any letter case; other text counts by its leading number,
            // so "0.5" is true while "0", "no" and "on" are false.
            if (strcasecmp(s.c_str(), "true") == 0 || strcasecmp(s.c_str(), "yes") == 0) return true;
            return std::strtod(s.c_str(), nullptr) != 0.0;
        }
        default: return false;
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<int>(data_));
        case Type::Double: return shortestDecimal(std::get<double>(data_));
        case Type::String: return std::get<std::string>(data_);
        default: return "";
    }
}

const ValueVector& Value::asValueVector() const {
    if (isVector()) return *std::get<Box<ValueVector>>(data_).ptr;
    return kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    if (isMap()) return *std::get<Box<ValueMap>>(data_).ptr;
    return kEmptyMap;
}

// Any other type is first turned into an empty vector, so calling this on a mutable String drops
// its text. Read through a const reference when the value must stay as it is.
ValueVector& Value::asValueVector() {
    if (!isVector()) data_ = Box<ValueVector>{std::make_unique<ValueVector>()};
    return *std::get<Box<ValueVector>>(data_).ptr;
}

ValueMap& Value::asValueMap() {
    if (!isMap()) data_ = Box<ValueMap>{std::make_unique<ValueMap>()};
    return *std::get<Box<ValueMap>>(data_).ptr;
}

// Types must match before contents are compared: Int 1 and Double 1.0 are unequal, and a NaN is
// unequal even to itself.
bool Value::operator==(const Value& other) const {
    if (getType() != other.getType()) return false;
    switch (getType()) {
        case Type::Null: return true;
        case Type::Bool: return std::get<bool>(data_) == std::get<bool>(other.data_);
        case Type::Int: return std::get<int>(data_) == std::get<int>(other.data_);
        case Type::Double: return std::get<double>(data_) == std::get<double>(other.data_);
        case Type::String: return std::get<std::string>(data_) == std::get<std::string>(other.data_);
        case Type::Vector: return asValueVector() == other.asValueVector();
        case Type::Map: return asValueMap() == other.asValueMap();
    }
    return false;
}

std::string Value::describe() const {
    switch (getType()) {
        case Type::Null: return "null";
        case Type::String: {
            // Appended piecewise: GCC 12 at -O3 misreports `"\"" + s + "\""` as an overlapping copy.
            std::string out = "\"";
            out += asString();
            out += '"';
            return out;
        }
        case Type::Vector: {
            std::string out = "[";
            // The text starts as one bracket, so a size above 1 means an element is already there
            // and a comma is due: true and "x" give [true, "x"].
            for (const Value& v : asValueVector()) out += (out.size() > 1 ? ", " : "") + v.describe();
            return out + "]";
        }
        case Type::Map: {
            std::map<std::string, const Value*> sorted;  // stable order for readable diffs
            for (const auto& [k, v] : asValueMap()) sorted[k] = &v;
            std::string out = "{";
            for (const auto& [k, v] : sorted) out += (out.size() > 1 ? ", " : "") + k + ": " + v->describe();
            return out + "}";
        }
        default: return asString();
    }
}

// The result refers into the map, or to the shared Null for a missing key. It holds only while
// that entry exists, and a stored Null looks the same as no entry.
const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? kNull : it->second;
}

}  // namespace engine
