/*
 * Parses a sprite-sheet property list into frame descriptors, accepting layouts numbered 0 to 3.
 * parseSpriteFrameList reads the metadata, then passes each frame's dictionary to FrameReader,
 * which picks a reader by format and fills one common descriptor. Rectangles, points and sizes
 * written as text in braces all go through parseNumbers. A single bad frame fails the whole list,
 * with a message that names the frame.
 */
#include "engine/SpriteFrameList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/PropertyList.h"
#include "engine/Value.h"

namespace engine {
namespace {

// Reads n numbers out of "{a,b}" or "{{a,b},{c,d}}": braces must balance and every comma-separated part
// must be one number.
bool parseNumbers(const std::string& text, size_t n, float* out) {
    // Braces become spaces, so "{{1,2},{3,4}}" turns into "  1,2 , 3,4  " and splits at its commas
    // into four numbers. The nesting itself is not compared with a shape: "{1,2,3,4}" gives the
    // same result.
    int depth = 0, maxDepth = 0;
    std::string flat;
    for (char c : text) {
        if (c == '{') {
            maxDepth = std::max(maxDepth, ++depth);
            flat += ' ';
        } else if (c == '}') {
            // A closing brace before its opening one is refused at once, since the final depth
            // alone would let "}1,2{" through.
            if (--depth < 0) return false;
            flat += ' ';
        } else {
            flat += c;
        }
    }
    // A maxDepth of 0 means there were no braces, so a bare "1,2" is refused.
    if (depth != 0 || maxDepth == 0) return false;
    size_t count = 0, start = 0;
    while (start <= flat.size()) {
        size_t comma = flat.find(',', start);
        std::string part = flat.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const char* begin = part.c_str();
        char* end = nullptr;
        double v = std::strtod(begin, &end);
        while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
        // The count test comes before the store below, so a surplus number is refused rather than
        // written past the end of out. "inf" and "nan" parse as numbers but are not finite.
        if (end == begin || *end != '\0' || !std::isfinite(v) || count >= n) return false;
        out[count++] = static_cast<float>(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return count == n;
}

// Swaps the extension for .png: "ui/menu.plist" gives "ui/menu.png". A dot before the last slash
// belongs to a folder, so "v1.2/menu" gives "v1.2/menu.png".
std::string textureNameFor(const std::string& listName) {
    size_t slash = listName.find_last_of('/');
    size_t dot = listName.find_last_of('.');
    std::string stem = (dot == std::string::npos || (slash != std::string::npos && dot < slash))
                           ? listName
                           : listName.substr(0, dot);
    return stem + ".png";
}

// Guesses the layout from the keys present, testing the most distinctive first. Formats 1 and 2
// share a reader, so telling them apart by "rotated" affects only the reported number.
int inferFormat(const ValueMap& frame) {
    if (frame.count("textureRect")) return 3;
    if (frame.count("frame")) return frame.count("rotated") ? 2 : 1;
    return 0;
}

// One reader serves all frames of a list; name_ holds the current frame's name so that fail can
// put it in the message.
class FrameReader {
public:
    std::string error;

    bool read(const std::string& name, const ValueMap& dict, int format, SpriteFrameDescriptor& out) {
        name_ = name;
        out.name = name;
        if (format == 0) return readFormat0(dict, out);
        if (format == 3) return readFormat3(dict, out);
        return readFormat12(dict, out);
    }

private:
    std::string name_;

    bool fail(const std::string& why) {
        error = "frame \"" + name_ + "\": " + why;
        return false;
    }

    const Value* field(const ValueMap& dict, const char* key) {
        auto it = dict.find(key);
        return it == dict.end() ? nullptr : &it->second;
    }

    bool rectField(const ValueMap& dict, const char* key, Rect& out) {
        const Value* v = field(dict, key);
        if (!v) return fail(std::string("no ") + key);
        if (!v->isString() || !parseRectText(v->asString(), out)) return fail(std::string("bad ") + key);
        return true;
    }
    // When not required, an absent key succeeds and leaves out as it was, but a key that is
    // present and malformed still fails.
    bool pointField(const ValueMap& dict, const char* key, Vec2& out, bool required) {
        const Value* v = field(dict, key);
        if (!v) return required ? fail(std::string("no ") + key) : true;
        if (!v->isString() || !parsePointText(v->asString(), out)) return fail(std::string("bad ") + key);
        return true;
    }
    bool sizeField(const ValueMap& dict, const char* key, Size& out, bool required) {
        const Value* v = field(dict, key);
        if (!v) return required ? fail(std::string("no ") + key) : true;
        if (!v->isString() || !parseSizeText(v->asString(), out)) return fail(std::string("bad ") + key);
        return true;
    }
    // Accepts a number or text, leaving the conversion to Value; any other type is reported as a
    // missing field.
    bool numberField(const ValueMap& dict, const char* key, float& out) {
        const Value* v = field(dict, key);
        if (!v || !(v->isNumber() || v->isString())) return fail(std::string("no ") + key);
        out = v->asFloat();
        return true;
    }
    // Zero passes; only negative numbers are refused. The offset is not tested, since it may point
    // either way from the centre.
    bool sizesArePositive(const SpriteFrameDescriptor& f) {
        if (f.rect.size.width < 0 || f.rect.size.height < 0 || f.rect.origin.x < 0 || f.rect.origin.y < 0 ||
            f.originalSize.width < 0 || f.originalSize.height < 0)
            return fail("negative position or size");
        return true;
    }

    // The trimmed picture's rectangle inside the untrimmed one, from the offset of their centres (y up).
    static Rect colorRectFromOffset(const SpriteFrameDescriptor& f) {
        // Needs rect, offset and originalSize filled in first. An original of 100x80 trimmed to
        // 60x40 with offset (5, 10) gives x = 20 + 5 = 25 and y = 20 - 10 = 10; y is subtracted
        // because the offset points up while the rectangle counts down from the top.
        float x = (f.originalSize.width - f.rect.size.width) * 0.5f + f.offset.x;
        float y = (f.originalSize.height - f.rect.size.height) * 0.5f - f.offset.y;
        return Rect(x, y, f.rect.size.width, f.rect.size.height);
    }

    // All eight numbers must be present in this layout.
    bool readFormat0(const ValueMap& dict, SpriteFrameDescriptor& out) {
        float x, y, w, h, ox, oy, ow, oh;
        if (!numberField(dict, "x", x) || !numberField(dict, "y", y) || !numberField(dict, "width", w) ||
            !numberField(dict, "height", h) || !numberField(dict, "offsetX", ox) ||
            !numberField(dict, "offsetY", oy) || !numberField(dict, "originalWidth", ow) ||
            !numberField(dict, "originalHeight", oh))
            return false;
        out.rect = Rect(x, y, w, h);
        out.offset = Vec2(ox, oy);
        // The original size may be written with a minus sign here, so its magnitude is taken
        // before the sign check.
        out.originalSize = Size(std::fabs(ow), std::fabs(oh));
        out.sourceColorRect = colorRectFromOffset(out);
        return sizesArePositive(out);
    }

    bool readFormat12(const ValueMap& dict, SpriteFrameDescriptor& out) {
        if (!rectField(dict, "frame", out.rect) || !pointField(dict, "offset", out.offset, false) ||
            !sizeField(dict, "sourceSize", out.originalSize, true))
            return false;
        if (const Value* rotated = field(dict, "rotated")) out.rotated = rotated->asBool();
        // A rectangle given in the file takes precedence; otherwise it is worked out from the
        // offset.
        if (field(dict, "sourceColorRect")) {
            if (!rectField(dict, "sourceColorRect", out.sourceColorRect)) return false;
        } else {
            out.sourceColorRect = colorRectFromOffset(out);
        }
        return sizesArePositive(out);
    }

    bool readFormat3(const ValueMap& dict, SpriteFrameDescriptor& out) {
        Size spriteSize;
        if (!rectField(dict, "textureRect", out.rect) || !pointField(dict, "spriteOffset", out.offset, false) ||
            !sizeField(dict, "spriteSize", spriteSize, false) ||
            !sizeField(dict, "spriteSourceSize", out.originalSize, true))
            return false;
        // spriteSize replaces the size taken from textureRect. It must do so before
        // colorRectFromOffset runs below, which centres the picture by rect.size.
        if (field(dict, "spriteSize")) out.rect.size = spriteSize;
        if (const Value* rotated = field(dict, "textureRotated")) out.rotated = rotated->asBool();
        // Aliases are optional, but if present they must be an array holding only strings; other
        // names for the frame are collected in file order.
        if (const Value* aliases = field(dict, "aliases")) {
            if (!aliases->isVector()) return fail("aliases is not an array");
            for (const Value& alias : aliases->asValueVector()) {
                if (!alias.isString()) return fail("an alias is not text");
                out.aliases.push_back(alias.asString());
            }
        }
        out.sourceColorRect = colorRectFromOffset(out);
        return sizesArePositive(out);
    }
};

}  // namespace

// Parses into a local array first, so out keeps its old value when the text is bad. The point and
// size versions below do the same.
bool parseRectText(const std::string& text, Rect& out) {
    float n[4];
    if (!parseNumbers(text, 4, n)) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool parsePointText(const std::string& text, Vec2& out) {
    float n[2];
    if (!parseNumbers(text, 2, n)) return false;
    out = Vec2(n[0], n[1]);
    return true;
}

bool parseSizeText(const std::string& text, Size& out) {
    float n[2];
    if (!parseNumbers(text, 2, n)) return false;
    out = Size(n[0], n[1]);
    return true;
}

std::optional<SpriteFrameList> parseSpriteFrameList(const std::string& plistText, const std::string& listName,
                                                    std::string* error) {
    auto failWith = [&](const std::string& why) -> std::optional<SpriteFrameList> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string plistError;
    std::optional<Value> root = parsePropertyList(plistText, &plistError);
    if (!root) return failWith(plistError);
    if (!root->isMap()) return failWith("the root is not a dictionary");
    // These references point into root, which therefore has to stay alive until the list is built.
    const ValueMap& top = root->asValueMap();
    const Value& framesValue = valueAt(top, "frames");
    if (!framesValue.isMap()) return failWith("no \"frames\" dictionary");
    const Value& metadata = valueAt(top, "metadata");
    // Metadata may be absent, but if present it must be a dictionary.
    if (!metadata.isNull() && !metadata.isMap()) return failWith("\"metadata\" is not a dictionary");

    SpriteFrameList list;
    const Value& format = valueAt(metadata.asValueMap(), "format");
    // -1 marks a missing format and must stay in place until the frame loop ends, because it tells
    // the loop to infer each frame's layout.
    list.format = format.isNull() ? -1 : format.asInt();
    if (!format.isNull() && (!format.isNumber() || list.format < 0 || list.format > 3))
        return failWith("unsupported format " + format.asString());
    const Value& texture = valueAt(metadata.asValueMap(), "textureFileName");
    // A missing, empty or non-text name falls back to the list's own name with .png.
    list.textureFileName = texture.isString() && !texture.asString().empty() ? texture.asString()
                                                                            : textureNameFor(listName);
    const Value& size = valueAt(metadata.asValueMap(), "size");
    // Text that does not parse is an error; a size that is absent or not text is skipped, leaving
    // textureSize at its initial value.
    if (size.isString() && !parseSizeText(size.asString(), list.textureSize))
        return failWith("bad metadata size \"" + size.asString() + "\"");

    std::vector<std::string> names;
    for (const auto& [name, value] : framesValue.asValueMap()) names.push_back(name);
    // Sorting makes the frame order depend on names alone, not on how the map iterates. The
    // comparison is by character, so "run10" comes before "run2".
    std::sort(names.begin(), names.end());
    FrameReader reader;
    for (const std::string& name : names) {
        const Value& frameValue = framesValue.asValueMap().at(name);
        if (!frameValue.isMap()) return failWith("frame \"" + name + "\" is not a dictionary");
        // A declared format applies to all frames; without one each frame is judged by its own
        // keys, so one list may mix layouts.
        int frameFormat = list.format >= 0 ? list.format : inferFormat(frameValue.asValueMap());
        SpriteFrameDescriptor descriptor;
        if (!reader.read(name, frameValue.asValueMap(), frameFormat, descriptor)) return failWith(reader.error);
        list.frames.push_back(std::move(descriptor));
    }
    // With no declared format, the list reports the layout of its first frame in name order, or 2
    // when it has no frames.
    if (list.format < 0) list.format = list.frames.empty() ? 2 : inferFormat(framesValue.asValueMap().at(names[0]).asValueMap());
    return list;
}

}  // namespace engine
