/*
 * Packs glyph pictures into fixed-size pages, filling each from left to right in rows. A new
 * picture is tried on the newest page only; if it does not fit, a page is added and earlier ones
 * are not revisited.
 */
#include "text/GlyphAtlas.h"

#include <string>

#include "resources/TexturePixels.h"

namespace engine::text {

namespace {
constexpr int kGap = 1;  // transparent pixels between glyphs, so filtering never bleeds a neighbour in
}

GlyphAtlas& GlyphAtlas::shared() {
    static GlyphAtlas atlas;
    return atlas;
}

// For two 100 × 20 pictures on a blank page, the first lands at (1, 1) and moves the cursor to
// 101, the second at (102, 1). The sixth would need 505 + 101 > 512, so it starts a row at shelfY
// 21 and lands at (1, 22).
bool GlyphAtlas::place(Page& page, int w, int h, int& x, int& y) {
    if (page.cursorX + w + kGap > kPageSize) {
        page.shelfY += page.shelfHeight + kGap;
        page.shelfHeight = 0;
        page.cursorX = 0;
    }
    if (page.shelfY + h + kGap > kPageSize || w + kGap > kPageSize) return false;
    x = page.cursorX + kGap;
    y = page.shelfY + kGap;
    page.cursorX += w + kGap;
    if (h > page.shelfHeight) page.shelfHeight = h;
    return true;
}

AtlasSlot GlyphAtlas::add(SDL_Surface* picture) {
    int x = 0, y = 0;
    Page* target = nullptr;
    if (!pages_.empty() && place(pages_.back(), picture->w, picture->h, x, y)) target = &pages_.back();
    if (!target) {
        auto pixels = createBlankPixels(kPageSize, kPageSize);
        if (!pixels) return {};
        Page page;
        page.texture = Texture2D::create("glyph page " + std::to_string(pages_.size()), kPageSize, kPageSize, pixels);
        pages_.push_back(std::move(page));
        if (!place(pages_.back(), picture->w, picture->h, x, y)) return {};
        target = &pages_.back();
    }
    TexturePixels& pixels = *target->texture->getPixels();
    SDL_Rect destination{x, y, picture->w, picture->h};
    // Without blending, the glyph's colour and alpha are copied unchanged instead of being mixed
    // with the blank page.
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(picture, nullptr, pixels.surface, &destination);
    // Marks the pixels as changed, so copies made at an earlier revision can be recognised as
    // stale.
    ++pixels.revision;
    return {target->texture.get(), Rect(float(x), float(y), float(picture->w), float(picture->h))};
}

}  // namespace engine::text
