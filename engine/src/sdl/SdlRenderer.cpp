/*
 * Turns the gathered quads of one flush into SDL calls in two passes. Planning walks the damaged
 * rectangles and fills a command list and one shared vertex array, uploading pictures as it meets
 * them. Sending then replays the list in order, changing the clip only where it differs. Textures
 * stay cached between flushes by the address of their source and are refreshed when its revision
 * changes.
 */
#include "sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "sdl/Damage.h"
#include "engine/Texture2D.h"
#include "resources/TexturePixels.h"

namespace engine {

namespace {
// Two triangles that share the diagonal from corner 0 to corner 2, so a quad's four vertices must
// come in order around its edge.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL draws geometry without a texture by the renderer's own blend mode, so solid quads depend
    // on this; textures carry their own mode, set in upload().
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    start();
}

// SDL frees a renderer's textures along with it, so this object must go before the SDL_Renderer it
// was given.
SdlRenderer::~SdlRenderer() {
    for (auto& [pixels, entry] : textures_) destroy(entry);
}

bool SdlRenderer::outputSize(int& width, int& height) const {
    return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
}

void SdlRenderer::drawDamage(const Drawing& drawing, const DamageRegion& damage) {
    plan(drawing, damage);  // uploads what it needs
    // Each draw passes a pointer to its own first vertex, so indices restart at 0 for every run
    // and the table need only cover the longest one. Runs of 3 and 5 quads need 30 indices, not
    // 48. The table is kept between flushes and only grows.
    size_t longestRun = 0;
    for (const Command& command : commands_) {
        longestRun = std::max(longestRun, static_cast<size_t>(command.vertexCount / 4));
    }
    for (size_t q = quadIndices_.size() / 6; q < longestRun; ++q) {
        for (int index : kQuadIndices) quadIndices_.push_back(static_cast<int>(4 * q) + index);
    }
    send(drawing.clear);
}

void SdlRenderer::plan(const Drawing& drawing, const DamageRegion& damage) {
    commands_.clear();
    vertices_.clear();
    const SDL_Rect whole{0, 0, outputWidth(), outputHeight()};
    const std::vector<SDL_Rect>& rects = damage.rects();
    // A null rectangle stands for the whole frame: it is cleared without a clip, and unclipped
    // quads need none either.
    if (rects.size() == 1 && SDL_RectEquals(&rects[0], &whole)) {
        planRect(drawing, nullptr);
        return;
    }
    for (const SDL_Rect& rect : rects) planRect(drawing, &rect);
}

void SdlRenderer::planRect(const Drawing& drawing, const SDL_Rect* rect) {
    const SDL_Rect whole{0, 0, outputWidth(), outputHeight()};
    SDL_Rect area = whole;
    if (rect && !SDL_IntersectRect(rect, &whole, &area)) return;
    Command clear;
    clear.kind = rect ? Command::Fill : Command::Clear;
    clear.clipped = rect != nullptr;
    clear.clip = area;
    commands_.push_back(clear);

    for (const DrawItem& item : drawing.items) {
        SDL_Rect reach;
        if (!SDL_IntersectRect(&item.box, &area, &reach)) continue;
        // The whole frame keeps each quad's own clip; a damaged rectangle clips everything to itself.
        bool clipped = rect != nullptr || item.clipped;
        SDL_Rect clip = area;
        // The quad's own clip is narrowed to the area; if nothing is left, the quad is skipped
        // before its picture is uploaded.
        if (item.clipped && !SDL_IntersectRect(&item.clip, &area, &clip)) continue;
        SDL_Texture* texture = nullptr;
        float w = 1.f, h = 1.f;
        if (item.pixels) {
            const std::shared_ptr<TexturePixels>& pixels = drawing.textures[item.texture];
            texture = textureFor(pixels, item.gray);
            if (!texture) continue;  // the upload failed and said so
            w = static_cast<float>(pixels->surface->w);
            h = static_cast<float>(pixels->surface->h);
        }
        // Only the command just before is a candidate for joining, which keeps the drawing order:
        // pictures A, B, A make three draws. After a clear or fill this is null, so a rectangle's
        // first quad starts a new run.
        Command* last = commands_.back().kind == Command::Draw ? &commands_.back() : nullptr;
        if (!last || last->texture != texture || last->clipped != clipped ||
            (clipped && !SDL_RectEquals(&last->clip, &clip))) {
            Command draw;
            draw.texture = texture;
            draw.clipped = clipped;
            draw.clip = clip;
            draw.firstVertex = static_cast<int>(vertices_.size());
            commands_.push_back(draw);
            last = &commands_.back();
        }
        for (const SDL_Vertex& source : item.vertices) {
            // Gathered coordinates are in texels, while SDL wants fractions of the picture: 32 on
            // a picture 64 wide becomes 0.5. The copy leaves the gathered item unchanged, since
            // another damaged rectangle may plan it again.
            SDL_Vertex v = source;
            if (item.pixels) {
                v.tex_coord.x /= w;
                v.tex_coord.y /= h;
            }
            vertices_.push_back(v);
        }
        last->vertexCount += 4;
    }
}

void SdlRenderer::send(const SDL_Color& clear) {
    bool clipSet = false;
    SDL_Rect clipNow{};
    auto setClip = [&](bool clipped, const SDL_Rect& clip) {
        if (clipped == clipSet && (!clipped || SDL_RectEquals(&clip, &clipNow))) return;
        SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
        clipSet = clipped;
        clipNow = clip;
    };
    // Brings SDL's clip in line with what setClip remembers at the start; an earlier flush may
    // have left another one set.
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const Command& command : commands_) {
        switch (command.kind) {
            case Command::Clear:
                setClip(false, command.clip);
                SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
                SDL_RenderClear(renderer_);
                break;
            case Command::Fill:
                setClip(true, command.clip);
                SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
                // Without blending, the clear colour replaces the old pixels even when its alpha
                // is below 255.
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer_, &command.clip);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // solid quads blend
                break;
            case Command::Draw:
                setClip(command.clipped, command.clip);
                SDL_RenderGeometry(renderer_, command.texture, &vertices_[command.firstVertex], command.vertexCount,
                                   quadIndices_.data(), command.vertexCount / 4 * 6);
                break;
        }
    }
    SDL_RenderFlush(renderer_);
}

SDL_Texture* SdlRenderer::textureFor(const std::shared_ptr<TexturePixels>& pixels, bool gray) {
    CachedTexture& entry = textures_[pixels.get()];
    // An empty owner never equals a live source, so this also covers an entry that the lookup has
    // just created.
    if (entry.owner.lock() != pixels) {  // new entry, or a source that died and left its address to this one
        destroy(entry);
        entry = CachedTexture{};
        entry.owner = pixels;
    }
    if (gray) {
        if (!entry.gray || entry.grayRevision != pixels->revision) {
            entry.gray = uploadGray(pixels->surface, entry.gray);
            entry.grayRevision = pixels->revision;
        }
        return entry.gray;
    }
    // A failed upload leaves null here, so the next use tries again even at the same revision.
    if (!entry.plain || entry.plainRevision != pixels->revision) {
        entry.plain = upload(pixels->surface, entry.plain);
        entry.plainRevision = pixels->revision;
    }
    return entry.plain;
}

// Takes over `existing`: it is either updated and returned or destroyed, so the caller must
// replace its pointer with the result, which is null on failure.
SDL_Texture* SdlRenderer::upload(SDL_Surface* surface, SDL_Texture* existing) {
    if (existing) {
        int w = 0, h = 0;
        Uint32 format = 0;
        SDL_QueryTexture(existing, &format, nullptr, &w, &h);
        if (w == surface->w && h == surface->h) {
            // SDL_UpdateTexture expects pixels in the texture's own format, which may differ from
            // the surface's.
            if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0)) {
                SDL_UpdateTexture(existing, nullptr, converted->pixels, converted->pitch);
                SDL_FreeSurface(converted);
                return existing;
            }
        }
        SDL_DestroyTexture(existing);
    }
    SDL_Texture* created = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!created) {
        log("renderer", "cannot upload a %dx%d picture: %s", surface->w, surface->h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(created, SDL_BLENDMODE_BLEND);
    return created;
}

SDL_Texture* SdlRenderer::uploadGray(SDL_Surface* surface, SDL_Texture* existing) {
    // Works on a copy, so the source keeps its colours for the plain texture; alpha passes through
    // unchanged.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!copy) {
        log("renderer", "cannot make a grey copy of a %dx%d picture: %s", surface->w, surface->h, SDL_GetError());
        return existing;
    }
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(copy->pixels) + y * copy->pitch;
        for (int x = 0; x < copy->w; ++x) {
            uint8_t* p = row + 4 * x;  // R, G, B, A in memory order
            const uint8_t y8 = luma(p[0], p[1], p[2]);
            p[0] = p[1] = p[2] = y8;
        }
    }
    SDL_UnlockSurface(copy);
    SDL_Texture* result = upload(copy, existing);
    SDL_FreeSurface(copy);
    return result;
}

// The cache holds its sources weakly, so it doesn't keep a picture alive; entries whose source has
// gone are freed here.
void SdlRenderer::dropDeadTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            destroy(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::destroy(CachedTexture& entry) {
    if (entry.plain) SDL_DestroyTexture(entry.plain);
    if (entry.gray) SDL_DestroyTexture(entry.gray);
    // Nulling the pointers makes a second call on the same entry do nothing.
    entry.plain = entry.gray = nullptr;
}

// Reads whichever render target is current, so a caller drawing into a texture must select it
// first. Rows are packed without padding: 100x50 pixels give 15000 bytes.
bool SdlRenderer::readPixels(std::vector<uint8_t>& rgb, int& width, int& height) {
    flush();  // draws the damage, if any
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
}

}  // namespace engine
