/*
 * Converts property-list XML into a tree of Values. parsePropertyList parses the text, finds the
 * first element inside <plist> and hands it to Reader, whose read picks a conversion by element
 * name and calls itself through dictionaries and arrays. The first failure stops the whole walk
 * and its message becomes the caller's error, so no partial tree is returned.
 */
#include "engine/PropertyList.h"

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr int kMaxDepth = 200;  // deeper nesting than any real list; keeps a hostile file off the stack

class Reader {
public:
    std::string error;

    // The top element has depth 0 and each dictionary or array adds one, so depth 200 is accepted
    // and 201 refused. The output is set only on success.
    bool read(const pugi::xml_node& node, Value& out, int depth) {
        if (depth > kMaxDepth) return fail("nested too deeply");
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return readDict(node, out, depth);
        if (std::strcmp(name, "array") == 0) return readArray(node, out, depth);
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
            // Dates and data stay as the text in the file; data is not decoded. An empty element
            // gives an empty string.
            out = Value(std::string(node.child_value()));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) return readInteger(node.child_value(), out);
        if (std::strcmp(name, "real") == 0) return readReal(node.child_value(), out);
        if (std::strcmp(name, "true") == 0) return out = Value(true), true;
        if (std::strcmp(name, "false") == 0) return out = Value(false), true;
        return fail(std::string("unknown element <") + name + ">");
    }

private:
    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }

    static bool isElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

    // Elements must alternate between <key> and value. A repeated key keeps its last value.
    bool readDict(const pugi::xml_node& node, Value& out, int depth) {
        ValueMap map;
        for (pugi::xml_node key = node.first_child(); key; key = key.next_sibling()) {
            if (!isElement(key)) continue;
            if (std::strcmp(key.name(), "key") != 0) return fail(std::string("<") + key.name() + "> where a <key> belongs");
            pugi::xml_node value = key.next_sibling();
            while (value && !isElement(value)) value = value.next_sibling();
            if (!value) return fail(std::string("key \"") + key.child_value() + "\" has no value");
            Value v;
            if (!read(value, v, depth + 1)) return false;
            map[key.child_value()] = std::move(v);
            // Jumps to the value just read, so the loop's next_sibling lands on the element after
            // it.
            key = value;
        }
        out = Value(std::move(map));
        return true;
    }

    bool readArray(const pugi::xml_node& node, Value& out, int depth) {
        ValueVector items;
        for (pugi::xml_node child : node.children()) {
            if (!isElement(child)) continue;
            Value v;
            if (!read(child, v, depth + 1)) return false;
            items.push_back(std::move(v));
        }
        out = Value(std::move(items));
        return true;
    }

    bool readInteger(const char* text, Value& out) {
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise reject a good number.
        errno = 0;
        long long n = std::strtoll(text, &end, 10);
        while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
        // Trailing whitespace was skipped above, so "12 " passes while "12 px" stops at the p and
        // fails.
        if (end == text || *end != '\0' || errno == ERANGE) return fail(std::string("bad integer \"") + text + "\"");
        // Whole numbers outside the int range become doubles instead of wrapping: 3000000000 gives
        // 3000000000.0. Beyond 2^53 a double may round.
        out = (n >= INT_MIN && n <= INT_MAX) ? Value(static_cast<int>(n)) : Value(static_cast<double>(n));
        return true;
    }

    bool readReal(const char* text, Value& out) {
        char* end = nullptr;
        double d = std::strtod(text, &end);
        while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
        if (end == text || *end != '\0') return fail(std::string("bad real \"") + text + "\"");
        out = Value(d);
        return true;
    }
};

}  // namespace

std::optional<Value> parsePropertyList(const std::string& xml, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    // The error pointer may be null, and its string is written only on failure.
    auto failWith = [&](const std::string& why) -> std::optional<Value> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!parsed) return failWith(std::string("not well-formed XML: ") + parsed.description() + " at byte " +
                                 std::to_string(parsed.offset));
    pugi::xml_node root = doc.child("plist");
    if (!root) return failWith("no <plist> root element");
    // Only the first element inside <plist> is read; later siblings are ignored.
    pugi::xml_node top = root.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) return failWith("empty <plist>");
    Reader reader;
    Value value;
    if (!reader.read(top, value, 0)) return failWith(reader.error);
    return value;
}

}  // namespace engine
