#pragma once
// A small dynamically typed value: what property lists, tile-map objects and tile properties hold.
// Conversions follow plain sense: text "12" reads as 12, true reads as "true", a missing value as 0/false/"".

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(float v) : data_(static_cast<double>(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;  // leaves other null
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() = default;

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }
    bool isBool() const { return getType() == Type::Bool; }
    bool isInt() const { return getType() == Type::Int; }
    bool isDouble() const { return getType() == Type::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return getType() == Type::String; }
    bool isVector() const { return getType() == Type::Vector; }
    bool isMap() const { return getType() == Type::Map; }

    // Text is read like strtol/strtod read it: the leading number, 0 when there is none.
    int asInt() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const;
    // Text "true"/"yes" (any case) or a non-zero number is true; everything else is false.
    bool asBool() const;
    // Numbers in their shortest exact decimal form, booleans as "true"/"false", null and containers as "".
    std::string asString() const;

    // Containers: on a value of another type these give an empty container (the const forms)
    // or turn the value into an empty container first (the mutable forms).
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    // Deep equality; an int and a double of the same number are not equal (the types differ).
    bool operator==(const Value& other) const;

    // A readable one-line rendering for logs and test failures.
    std::string describe() const;

private:
    template <typename T>
    struct Box {
        std::unique_ptr<T> ptr;
    };
    std::variant<std::monostate, bool, int, double, std::string, Box<ValueVector>, Box<ValueMap>> data_;
};

// The value at key, or null when the map has no such key.
const Value& valueAt(const ValueMap& map, const std::string& key);

}  // namespace engine
