// TrueType fonts through SDL_ttf. Each size has two font handles, plain and outlined, because setting an
// outline on a handle changes every glyph it renders afterwards.

#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/Log.h"
#include "resources/TexturePixels.h"
#include "text/Font.h"
#include "text/GlyphAtlas.h"

namespace engine::text {

namespace {

// SDL_ttf takes whole point sizes at a given DPI; 1/16 point steps at 9 DPI give 2 pixels per point with
// fractional sizes (10.5, 11.55) kept to within 1/16 point.
constexpr int kSizeSteps = 16;
constexpr unsigned kDpi = 9;
static_assert(kSizeSteps * kDpi / 72.0 == kGlyphPixelsPerPoint);

bool ensureTtfReady() {
    static bool ready = TTF_WasInit() || TTF_Init() == 0;
    return ready;
}

// The ink box of a rendered glyph, so atlas slots hold only the pixels that matter.
SDL_Rect inkBounds(SDL_Surface* s) {
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            minX = std::min(minX, x); maxX = std::max(maxX, x);
            minY = std::min(minY, y); maxY = std::max(maxY, y);
        }
    }
    SDL_UnlockSurface(s);
    if (maxX < 0) return {0, 0, 0, 0};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

class TrueTypeFont final : public Font {
public:
    TrueTypeFont(TTF_Font* plain, TTF_Font* outlined, int outlinePixels)
        : plain_(plain), outlined_(outlined), outlinePixels_(outlinePixels) {
        ascentPixels_ = TTF_FontAscent(plain_);
        lineSkipPixels_ = TTF_FontLineSkip(plain_);
    }
    ~TrueTypeFont() override {
        TTF_CloseFont(plain_);
        if (outlined_) TTF_CloseFont(outlined_);
    }

    const Glyph* glyph(char32_t character) override {
        auto it = glyphs_.find(character);
        if (it == glyphs_.end()) it = glyphs_.emplace(character, load(character)).first;
        return it->second.present ? &it->second.glyph : nullptr;
    }

    float kerning(char32_t previous, char32_t next) override {
        return TTF_GetFontKerningSizeGlyphs32(plain_, previous, next) / kGlyphPixelsPerPoint;
    }
    float lineHeight() const override { return lineSkipPixels_ / kGlyphPixelsPerPoint; }
    float ascent() const override { return ascentPixels_ / kGlyphPixelsPerPoint; }
    float outlineWidth() const override { return outlinePixels_ / kGlyphPixelsPerPoint; }

private:
    struct Entry {
        bool present = false;
        Glyph glyph;
    };

    Entry load(char32_t character) {
        Entry entry;
        if (!TTF_GlyphIsProvided32(plain_, character)) return entry;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(plain_, character, &minX, &maxX, &minY, &maxY, &advance) != 0) return entry;
        entry.present = true;
        entry.glyph.advance = advance / kGlyphPixelsPerPoint;
        // SDL_ttf draws a lone glyph in a line-high cell whose left edge is the pen (or the glyph's left
        // bearing when negative) and whose top is one ascent above the baseline; an outlined handle widens
        // that cell by the outline on each side.
        int cellLeft = std::min(0, minX);
        entry.glyph.plain = render(plain_, character, cellLeft, ascentPixels_);
        if (outlined_)
            entry.glyph.outline = render(outlined_, character, cellLeft - outlinePixels_, ascentPixels_ + outlinePixels_);
        return entry;
    }

    // `cellLeft`/`cellTop` place the rendered cell's top-left corner relative to the pen on the baseline
    // (pixels, x right, y up).
    GlyphPicture render(TTF_Font* font, char32_t character, int cellLeft, int cellTop) {
        GlyphPicture picture;
        SDL_Surface* cell = TTF_RenderGlyph32_Blended(font, character, SDL_Color{255, 255, 255, 255});
        if (!cell) return picture;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(cell, TexturePixels::kFormat, 0);
        SDL_FreeSurface(cell);
        if (!rgba) return picture;
        SDL_Rect ink = inkBounds(rgba);
        if (ink.w > 0) {
            SDL_Surface* cropped = SDL_CreateRGBSurfaceWithFormat(0, ink.w, ink.h, 32, TexturePixels::kFormat);
            if (cropped) {
                SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(rgba, &ink, cropped, nullptr);
                AtlasSlot slot = GlyphAtlas::shared().add(cropped);
                SDL_FreeSurface(cropped);
                if (slot.texture) {
                    picture.texture = slot.texture;
                    picture.rectInPixels = slot.rectInPixels;
                    float left = float(cellLeft + ink.x);
                    float bottom = float(cellTop - ink.y - ink.h);
                    picture.placement = Rect(left / kGlyphPixelsPerPoint, bottom / kGlyphPixelsPerPoint,
                                             ink.w / kGlyphPixelsPerPoint, ink.h / kGlyphPixelsPerPoint);
                }
            }
        }
        SDL_FreeSurface(rgba);
        return picture;
    }

    TTF_Font* plain_;
    TTF_Font* outlined_;
    int outlinePixels_;
    int ascentPixels_ = 0, lineSkipPixels_ = 0;
    std::unordered_map<char32_t, Entry> glyphs_;
};

using FontKey = std::tuple<std::string, int, int>;

std::map<FontKey, std::unique_ptr<TrueTypeFont>>& fontCache() {
    static std::map<FontKey, std::unique_ptr<TrueTypeFont>> cache;
    return cache;
}

}  // namespace

Font* trueTypeFont(const std::string& absolutePath, float size, float outlineWidth) {
    if (!ensureTtfReady() || size <= 0.f) return nullptr;
    int sizeSteps = std::max(1, int(std::lround(size * kSizeSteps)));
    int outlinePixels = std::max(0, int(std::lround(outlineWidth * kGlyphPixelsPerPoint)));
    FontKey key{absolutePath, sizeSteps, outlinePixels};
    auto& cache = fontCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();

    TTF_Font* plain = TTF_OpenFontDPI(absolutePath.c_str(), sizeSteps, kDpi, kDpi);
    if (!plain) {
        log("font", "cannot open font %s: %s", absolutePath.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_Font* outlined = nullptr;
    if (outlinePixels > 0) {
        outlined = TTF_OpenFontDPI(absolutePath.c_str(), sizeSteps, kDpi, kDpi);
        if (outlined) TTF_SetFontOutline(outlined, outlinePixels);
    }
    auto font = std::make_unique<TrueTypeFont>(plain, outlined, outlined ? outlinePixels : 0);
    Font* result = font.get();
    cache.emplace(key, std::move(font));
    return result;
}

void clearFontCaches() {
    fontCache().clear();
    clearBitmapFonts();
    GlyphAtlas::shared().clear();
}

}  // namespace engine::text
