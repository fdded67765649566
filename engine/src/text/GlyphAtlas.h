#pragma once
// Glyph pictures packed into shared texture pages (shelf packing). Pages are engine textures with pixels, so
// both the windowed and the offscreen renderer draw them; a page grows by pages, never moves a glyph.

#include <SDL2/SDL.h>

#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine::text {

struct AtlasSlot {
    Texture2D* texture = nullptr;  // owned by the atlas
    Rect rectInPixels;
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 512;

    static GlyphAtlas& shared();

    // Copies `picture` (kFormat) into a page; an empty slot (null texture) when it does not fit any page.
    AtlasSlot add(SDL_Surface* picture);
    size_t pageCount() const { return pages_.size(); }
    // Drops every page (tests; glyph caches must be dropped with it).
    void clear() { pages_.clear(); }

private:
    struct Page {
        RefPtr<Texture2D> texture;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
    };
    bool place(Page& page, int w, int h, int& x, int& y);
    std::vector<Page> pages_;
};

}  // namespace engine::text
