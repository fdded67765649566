// AngelCode text bitmap fonts: glyph rectangles in page pictures loaded through the texture cache. Font
// pixels become points through the content scale factor, like every other picture.

#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/BMFontData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "text/Font.h"

namespace engine::text {

namespace {

// Looks glyphs up in the parsed font data on first use and keeps them converted to points. The
// font holds references to its page textures, so the texture pointers in its glyphs last as long
// as the font does.
class BitmapFont final : public Font {
public:
    // `pixelsPerPoint` must not be zero, since it is divided by here; bitmapFont() ensures it is
    // positive.
    BitmapFont(BMFontData data, std::vector<RefPtr<Texture2D>> pages, Vec2 imageOffset, float pixelsPerPoint)
        : data_(std::move(data)), pages_(std::move(pages)), imageOffset_(imageOffset), scale_(1.f / pixelsPerPoint) {}

    // The returned pointer stays valid while the font lives: growing an unordered_map does not
    // move its elements. A character the font lacks is not remembered and is searched for again
    // each time.
    const Glyph* glyph(char32_t character) override {
        auto cached = glyphs_.find(character);
        if (cached != glyphs_.end()) return &cached->second;
        const BMFontChar* c = data_.findChar(uint32_t(character));
        if (!c) return nullptr;
        Glyph g;
        g.advance = c->xAdvance * scale_;
        // A glyph with an empty rectangle or an unknown page keeps a null texture, so it draws
        // nothing but still advances the pen.
        if (c->width > 0 && c->height > 0 && c->page >= 0 && size_t(c->page) < pages_.size()) {
            g.plain.texture = pages_[size_t(c->page)].get();
            g.plain.rectInPixels = Rect(c->x + imageOffset_.x, c->y + imageOffset_.y, float(c->width), float(c->height));
            // yOffset runs down from the line's top, which is one base above the baseline.
            float top = float(data_.base - c->yOffset);
            // With base 26, yOffset 6, height 20 and scale 0.5, top is 20, the lower edge is (20 -
            // 20) * 0.5 = 0, right on the baseline, and the glyph is 10 points high.
            g.plain.placement = Rect(c->xOffset * scale_, (top - c->height) * scale_, c->width * scale_, c->height * scale_);
        }
        return &glyphs_.emplace(character, g).first->second;
    }
    float kerning(char32_t previous, char32_t next) override {
        return data_.kerningAmount(uint32_t(previous), uint32_t(next)) * scale_;
    }
    float lineHeight() const override { return data_.lineHeight * scale_; }
    float ascent() const override { return data_.base * scale_; }

private:
    BMFontData data_;
    std::vector<RefPtr<Texture2D>> pages_;
    Vec2 imageOffset_;
    float scale_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

using BitmapFontKey = std::tuple<std::string, float, float, float>;

std::map<BitmapFontKey, std::unique_ptr<BitmapFont>>& bitmapFonts() {
    static std::map<BitmapFontKey, std::unique_ptr<BitmapFont>> fonts;
    return fonts;
}

// Keeps the trailing slash, so a page name can be appended directly: "fonts/a.fnt" gives "fonts/",
// and a bare file name gives "".
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Keyed by file alone: a second, different reason for the same file is not logged.
void logOnce(const std::string& file, const std::string& why) {
    static std::set<std::string> reported;
    if (reported.insert(file).second) log("font", "bitmap font %s: %s", file.c_str(), why.c_str());
}

}  // namespace

Font* bitmapFont(const std::string& fontFile, const Vec2& imageOffset) {
    FileUtils& files = *FileUtils::getInstance();
    std::string path = files.fullPathForFilename(fontFile);
    if (path.empty()) {
        logOnce(fontFile, "file not found");
        return nullptr;
    }
    float pixelsPerPoint = Director::getInstance()->getContentScaleFactor();
    if (pixelsPerPoint <= 0.f) pixelsPerPoint = 1.f;
    // The offset and scale are built into each glyph, so the same file under another offset or
    // content scale needs its own font.
    BitmapFontKey key{path, imageOffset.x, imageOffset.y, pixelsPerPoint};
    auto& fonts = bitmapFonts();
    if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();

    std::string error;
    std::optional<BMFontData> data = parseBMFont(files.getStringFromFile(path), &error);
    if (!data) {
        logOnce(fontFile, error);
        return nullptr;
    }
    std::vector<RefPtr<Texture2D>> pages;
    for (const std::string& page : data->pageFiles) {
        // A missing page abandons the whole font before anything is cached, so a later call tries
        // again.
        Texture2D* texture = TextureCache::getInstance()->addImage(directoryOf(path) + page);
        if (!texture) {
            logOnce(fontFile, "page picture " + page + " not found");
            return nullptr;
        }
        pages.emplace_back(texture);
    }
    auto font = std::make_unique<BitmapFont>(std::move(*data), std::move(pages), imageOffset, pixelsPerPoint);
    // Taken before the move; the map then owns the font and callers only borrow it.
    Font* result = font.get();
    fonts.emplace(key, std::move(font));
    return result;
}

// Destroys the fonts, so pointers obtained from bitmapFont() must not be used afterwards.
void clearBitmapFonts() { bitmapFonts().clear(); }

}  // namespace engine::text
