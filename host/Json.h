#pragma once
// A small streaming JSON writer for the scene dump and the call log: numbers as JSON numbers (floats in their
// shortest exact form), text escaped, separators placed for the caller.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonText.h"

namespace host {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The next value belongs to this key (inside an object).
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag);
    JsonWriter& value(int64_t number);
    JsonWriter& value(int number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(uint64_t number);
    // NaN and infinities have no JSON form: they are written as null.
    JsonWriter& value(double number);
    JsonWriter& value(float number);
    JsonWriter& null();

    const std::string& str() const { return out_; }

private:
    void separate();
    std::string out_;
    std::vector<bool> first_;   // per open container: nothing written in it yet
    bool afterKey_ = false;
};

using engine::jsonQuote;

}  // namespace host
