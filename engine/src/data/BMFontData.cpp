/*
 * Parses the text form of a bitmap font description into a BMFontData and answers glyph and
 * kerning lookups on the result. splitLine() turns a line into a tag and key=value pairs, and
 * parseBMFont() picks the fields to read by that tag. Helpers report bad input by throwing
 * LineError, which parseBMFont() catches and turns into a message with the line number. The common
 * line must precede page and char lines because it supplies the limits they are checked against.
 * Checks that need the whole text run after the loop.
 */
#include "engine/BMFontData.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

namespace engine {
namespace {

// Bounds the page count read from the text before it is used to size pageFiles.
constexpr int kMaxPages = 256;

// Carries only the reason; the helpers that throw it do not know the line number, which the catch
// in parseBMFont() adds.
struct LineError {
    std::string message;
};

// One line split into its tag and key=value pairs.
struct Line {
    std::string tag;
    std::unordered_map<std::string, std::string> values;

    bool has(const char* key) const { return values.count(key) != 0; }

    // Throws when the key is absent but accepts an empty value, so a caller that needs content has
    // to check for it, as the page branch does.
    const std::string& text(const char* key) const {
        auto it = values.find(key);
        if (it == values.end()) throw LineError{std::string("no ") + key};
        return it->second;
    }

    // The fallback covers a missing key only. A value that is present but malformed throws, even
    // for an optional key.
    int number(const char* key, int fallback, bool required = false) const {
        auto it = values.find(key);
        if (it == values.end()) {
            if (required) throw LineError{std::string("no ") + key};
            return fallback;
        }
        return toInt(it->second, key);
    }

    // "a,b,c,d" lists (padding, spacing).
    std::vector<int> numbers(const char* key, size_t count) const {
        std::vector<int> out;
        auto it = values.find(key);
        // A missing list counts as zeros, so the caller gets exactly count entries in either case
        // and may index them directly.
        if (it == values.end()) return std::vector<int>(count, 0);
        std::stringstream parts(it->second);
        std::string part;
        while (std::getline(parts, part, ',')) out.push_back(toInt(part, key));
        if (out.size() != count) throw LineError{std::string("bad ") + key + " \"" + it->second + "\""};
        return out;
    }

    static int toInt(const std::string& s, const char* key) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so a leftover ERANGE
        // would reject a good number.
        errno = 0;
        long v = std::strtol(s.c_str(), &end, 10);
        // An empty string needs its own test, since strtol stops at its terminator as if all had
        // been read. "12x" stops at x and is refused. The INT limits matter where long is wider
        // than int.
        if (s.empty() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
            throw LineError{std::string("bad ") + key + " \"" + s + "\""};
        return static_cast<int>(v);
    }
};

// Carriage returns count as blanks here, so text with Windows line ends parses the same way. A
// blank line comes back with an empty tag.
Line splitLine(const std::string& raw) {
    Line line;
    size_t i = 0;
    auto skipSpaces = [&]() {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r')) ++i;
    };
    skipSpaces();
    while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') line.tag += raw[i++];
    for (skipSpaces(); i < raw.size(); skipSpaces()) {
        size_t eq = raw.find('=', i);
        size_t space = raw.find_first_of(" \t\r", i);
        // The equals sign must come before the next blank. In "size 32 bold=0" the blank after
        // size comes first, so size is reported as not key=value.
        if (eq == std::string::npos || (space != std::string::npos && space < eq))
            throw LineError{"\"" + raw.substr(i, space == std::string::npos ? std::string::npos : space - i) +
                            "\" is not key=value"};
        std::string key = raw.substr(i, eq - i);
        i = eq + 1;
        std::string value;
        if (i < raw.size() && raw[i] == '"') {
            // Quotes let a value hold blanks: face="My Font" yields My Font, and reading resumes
            // after the closing quote. There is no escape for a quote inside the value.
            size_t close = raw.find('"', i + 1);
            if (close == std::string::npos) throw LineError{"unclosed quote after " + key};
            value = raw.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') value += raw[i++];
        }
        // When a key occurs twice on a line, the later value wins.
        line.values[key] = value;
    }
    return line;
}

}  // namespace

// The result points into chars, so it must not be used after the font is gone or that entry is
// removed.
const BMFontChar* BMFontData::findChar(uint32_t id) const {
    auto it = chars.find(id);
    return it == chars.end() ? nullptr : &it->second;
}

// The order of the pair matters: an entry for (first, second) is not found when asked as (second,
// first). A pair without an entry gives 0.
int BMFontData::kerningAmount(uint32_t first, uint32_t second) const {
    auto it = kernings.find({first, second});
    return it == kernings.end() ? 0 : it->second;
}

// Returns either a complete font or nullopt; a failure discards what was read so far. error may be
// null and is written only on failure.
std::optional<BMFontData> parseBMFont(const std::string& text, std::string* error) {
    BMFontData font;
    bool sawInfo = false, sawCommon = false;
    // -1 means no count line was seen, which turns off the matching count check at the end.
    int declaredChars = -1, declaredKernings = -1;
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    auto failWith = [&](const std::string& why) -> std::optional<BMFontData> {
        if (error) *error = why;
        return std::nullopt;
    };
    try {
        while (std::getline(lines, raw)) {
            // Counted before the line is split, so errors thrown by splitLine() carry the right
            // number, starting at 1.
            ++lineNumber;
            Line line = splitLine(raw);
            if (line.tag.empty()) continue;
            if (line.tag == "info") {
                sawInfo = true;
                font.face = line.has("face") ? line.text("face") : "";
                font.size = line.number("size", 0);
                font.bold = line.number("bold", 0) != 0;
                font.italic = line.number("italic", 0) != 0;
                font.unicode = line.number("unicode", 0) != 0;
                // numbers() returns exactly four values or throws, which fixes how many the copy
                // below writes.
                std::vector<int> padding = line.numbers("padding", 4);
                std::copy(padding.begin(), padding.end(), font.padding);
                std::vector<int> spacing = line.numbers("spacing", 2);
                font.spacingX = spacing[0];
                font.spacingY = spacing[1];
                font.outline = line.number("outline", 0);
            } else if (line.tag == "common") {
                sawCommon = true;
                font.lineHeight = line.number("lineHeight", 0, true);
                font.base = line.number("base", 0, true);
                font.scaleW = line.number("scaleW", 0, true);
                font.scaleH = line.number("scaleH", 0, true);
                font.pages = line.number("pages", 1);
                if (font.lineHeight <= 0 || font.scaleW <= 0 || font.scaleH <= 0)
                    throw LineError{"line height and page size must be positive"};
                // Has to run before the assign below, where a negative count would turn into a
                // huge size_t.
                if (font.pages < 1 || font.pages > kMaxPages) throw LineError{"bad pages"};
                font.pageFiles.assign(static_cast<size_t>(font.pages), "");
            } else if (line.tag == "page") {
                if (!sawCommon) throw LineError{"page before common"};
                int id = line.number("id", 0, true);
                // Ids start at 0, so with 2 pages the valid ones are 0 and 1. This check keeps the
                // pageFiles index in range.
                if (id < 0 || id >= font.pages) throw LineError{"page id " + std::to_string(id) + " out of range"};
                font.pageFiles[static_cast<size_t>(id)] = line.text("file");
                if (font.pageFiles[static_cast<size_t>(id)].empty()) throw LineError{"empty page file"};
            } else if (line.tag == "chars") {
                declaredChars = line.number("count", 0, true);
            } else if (line.tag == "char") {
                if (!sawCommon) throw LineError{"char before common"};
                BMFontChar c;
                int id = line.number("id", 0, true);
                // Must precede the cast, which would turn -1 into 4294967295.
                if (id < 0) throw LineError{"negative char id"};
                c.id = static_cast<uint32_t>(id);
                c.x = line.number("x", 0, true);
                c.y = line.number("y", 0, true);
                c.width = line.number("width", 0, true);
                c.height = line.number("height", 0, true);
                c.xOffset = line.number("xoffset", 0);
                c.yOffset = line.number("yoffset", 0);
                c.xAdvance = line.number("xadvance", 0, true);
                c.page = line.number("page", 0);
                c.channel = line.number("chnl", 15);
                if (c.page < 0 || c.page >= font.pages) throw LineError{"char on a page the font does not have"};
                if (c.x < 0 || c.y < 0 || c.width < 0 || c.height < 0 || c.x + c.width > font.scaleW ||
                    c.y + c.height > font.scaleH)
                    throw LineError{"char " + std::to_string(id) + " lies outside its page"};
                // A repeated id replaces the earlier glyph, so chars.size() counts distinct ids. A
                // file that lists an id twice and declares both fails the count check below.
                font.chars[c.id] = c;
            } else if (line.tag == "kernings") {
                declaredKernings = line.number("count", 0, true);
            } else if (line.tag == "kerning") {
                int first = line.number("first", 0, true), second = line.number("second", 0, true);
                if (first < 0 || second < 0) throw LineError{"negative kerning char"};
                // Only the character ids must be non-negative; the amount may be negative, which
                // brings the pair closer together.
                font.kernings[{static_cast<uint32_t>(first), static_cast<uint32_t>(second)}] =
                    line.number("amount", 0, true);
            }
            // Other tags (from newer writers) carry nothing this game draws.
        }
    } catch (const LineError& e) {
        return failWith("line " + std::to_string(lineNumber) + ": " + e.message);
    }
    // Empty text also ends here, since the loop then reads no line at all.
    if (!sawInfo || !sawCommon) return failWith("not a text bitmap font (no info or common line)");
    // Catches a page promised by the common line for which no page line supplied a file.
    for (size_t page = 0; page < font.pageFiles.size(); ++page)
        if (font.pageFiles[page].empty()) return failWith("page " + std::to_string(page) + " has no file");
    // Detects a truncated file: with count=95 declared and 60 glyphs read, parsing fails instead
    // of returning a font with gaps.
    if (declaredChars >= 0 && static_cast<size_t>(declaredChars) != font.chars.size())
        return failWith("the font declares " + std::to_string(declaredChars) + " chars and holds " +
                        std::to_string(font.chars.size()) + " (cut short?)");
    if (declaredKernings >= 0 && static_cast<size_t>(declaredKernings) != font.kernings.size())
        return failWith("the font declares " + std::to_string(declaredKernings) + " kernings and holds " +
                        std::to_string(font.kernings.size()) + " (cut short?)");
    return font;
}

}  // namespace engine
