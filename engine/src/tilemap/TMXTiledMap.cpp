/*
 * Builds a node tree from a Tiled map. initWithFile reads the map description, loads one texture
 * per tileset and adds one TMXLayer child per layer. Each layer works out its tiles' corners and
 * texture areas once, in initWithLayer, so drawing only transforms finished quads. The texture
 * list must stay in tileset order, because layers find a tile's sheet by its tileset's index.
 */
#include "engine/TMXTiledMap.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

// Corner indices: bottom-left, bottom-right, top-right, top-left.
// Where each picture corner lands after a flip (Tiled applies the diagonal flip first, then H, then V).
constexpr int kFlipH[4] = {1, 0, 3, 2};
constexpr int kFlipV[4] = {3, 2, 1, 0};
constexpr int kFlipDiagonal[4] = {2, 1, 0, 3};  // swaps the x and y axes: top-left and bottom-right stay

// Takes a corner of the picture and returns the corner of the cell it lands on. With the diagonal
// and horizontal flags, bottom-left goes 0 -> 2 -> 3, top-left, a clockwise quarter turn; with the
// two steps swapped it would end at bottom-right.
int cornerAfterFlips(int corner, uint32_t gid) {
    if (gid & kTmxFlippedDiagonally) corner = kFlipDiagonal[corner];
    if (gid & kTmxFlippedHorizontally) corner = kFlipH[corner];
    if (gid & kTmxFlippedVertically) corner = kFlipV[corner];
    return corner;
}

}  // namespace

// --- TMXLayer -------------------------------------------------------------------------------------------

bool TMXLayer::initWithLayer(const TmxMapInfo& map, const TmxLayer& layer,
                             const std::vector<RefPtr<Texture2D>>& sheets) {
    if (!Node::init()) return false;
    layer_ = layer;
    sheets_ = sheets;
    setVisible(layer.visible);
    // Clamped first so the cast stays within 0 to 255, then rounded: 0.5 becomes 128.
    setOpacity(static_cast<uint8_t>(std::clamp(layer.opacity, 0.f, 1.f) * 255.f + 0.5f));
    const float csf = map.getContentScaleFactor();
    // Map files measure in pixels and nodes in points: a 32-pixel tile at a scale factor of 2 is
    // 16 points wide.
    const Size cell(map.getTileSize().width / csf, map.getTileSize().height / csf);
    const float mapHeight = map.getMapSizeInPoints().height;
    setContentSize(map.getMapSizeInPoints());

    const auto& tilesets = map.getTilesets();
    for (int row = 0; row < layer.height; ++row) {
        for (int column = 0; column < layer.width; ++column) {
            // Still carries the flip bits: they are masked off for the local id but needed again
            // to place the corners.
            const uint32_t raw = layer.gidAt(column, row);
            const TmxTileset* tileset = map.tilesetForGID(raw);
            if (!tileset) continue;
            // The pointer difference is the tileset's index, which holds as long as tilesetForGID
            // points into this same vector.
            Texture2D* texture = sheets[static_cast<size_t>(tileset - tilesets.data())].get();
            if (!texture) continue;
            // Ids count on from the tileset's first: gid 105 in a tileset starting at 101 is local
            // tile 4.
            const int localId = static_cast<int>((raw & ~kTmxFlipMask) - tileset->firstGid);
            const Size size(tileset->tileSize.width / csf, tileset->tileSize.height / csf);
            // A tile sits on the bottom edge of its cell; taller tiles reach up into the row above.
            const float left = column * cell.width + (tileset->tileOffset.x + layer.offset.x) / csf;
            // Tiled counts rows and offsets downwards while nodes have y up, so both are
            // subtracted. In a map 160 points high with 16-point cells, row 0 has its bottom at
            // 144.
            const float bottom = mapHeight - (row + 1) * cell.height - (tileset->tileOffset.y + layer.offset.y) / csf;
            const Vec2 cellCorners[4] = {{left, bottom},
                                         {left + size.width, bottom},
                                         {left + size.width, bottom + size.height},
                                         {left, bottom + size.height}};
            TileQuad quad;
            quad.texture = texture;
            quad.textureRect = tileset->rectForLocalId(localId);
            quad.column = column;
            quad.row = row;
            // The texture area stays unflipped; a flip only changes which cell corner each picture
            // corner is drawn at.
            for (int corner = 0; corner < 4; ++corner) quad.corners[corner] = cellCorners[cornerAfterFlips(corner, raw)];
            quads_.push_back(quad);
        }
    }
    return true;
}

// Row 0 is the top row, and cells outside the layer read as 0. The value comes straight from
// gidAt, so a flipped tile still has its flip bits set; mask them with kTmxFlipMask before
// comparing ids.
uint32_t TMXLayer::getTileGIDAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= layer_.width || row >= layer_.height) return 0;
    return layer_.gidAt(column, row);
}

void TMXLayer::draw(Renderer& renderer, const AffineTransform& transform) {
    DrawState state;
    // Read at each draw, so a colour or opacity change shows without rebuilding the quads.
    state.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    // The quads were stored row by row from the top, so a tall tile covers the part of the row
    // above that it reaches into.
    for (const TileQuad& quad : quads_) {
        const Vec2 world[4] = {transform.apply(quad.corners[0]), transform.apply(quad.corners[1]),
                               transform.apply(quad.corners[2]), transform.apply(quad.corners[3])};
        renderer.drawTexturedQuad(quad.texture, quad.textureRect, false, world, state);
    }
}

// --- TMXTiledMap ----------------------------------------------------------------------------------------

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    return create(tmxFile, Director::getInstance()->getContentScaleFactor());
}

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile, float contentScaleFactor) {
    auto* map = new TMXTiledMap();
    if (map->initWithFile(tmxFile, contentScaleFactor)) {
        map->autorelease();
        return map;
    }
    // Drops the reference taken by new, as no autorelease has happened on this path.
    map->release();
    return nullptr;
}

bool TMXTiledMap::initWithFile(const std::string& tmxFile, float contentScaleFactor) {
    if (!Node::init()) return false;
    std::string error;
    info_ = TmxMapInfo::create(tmxFile, contentScaleFactor, &error);
    if (!info_) {
        log("engine", "cannot load tile map %s", error.c_str());
        return false;
    }
    setContentSize(info_->getMapSizeInPoints());
    const std::vector<RefPtr<Texture2D>> sheets = loadSheets();
    const int count = static_cast<int>(info_->getLayers().size());
    for (int i = 0; i < count; ++i) {
        auto* layer = new TMXLayer();
        if (!layer->initWithLayer(*info_, info_->getLayers()[static_cast<size_t>(i)], sheets)) {
            // A layer that fails is left out and the map still loads with the others.
            layer->release();
            continue;
        }
        // Three layers get z -3, -2 and -1, which keeps the file's order from back to front.
        addChild(layer, i - count);  // behind every child the game adds at z >= 0
        layer->release();            // the map holds it now
        layers_.push_back(layer);
    }
    return true;
}

// One texture per tileset (null when its picture is missing or the tileset is an image collection).
std::vector<RefPtr<Texture2D>> TMXTiledMap::loadSheets() const {
    std::vector<RefPtr<Texture2D>> sheets;
    // A map whose cells are all 0 loads no pictures at all.
    bool anyTiles = false;
    for (const TmxLayer& layer : info_->getLayers())
        for (uint32_t gid : layer.tiles) anyTiles |= gid != 0;
    for (const TmxTileset& tileset : info_->getTilesets()) {
        Texture2D* texture = nullptr;
        if (anyTiles && !tileset.imagePath.empty()) texture = TextureCache::getInstance()->addImage(tileset.imagePath);
        // Null entries are added too; skipping one would shift the later sheets onto the wrong
        // tilesets.
        sheets.emplace_back(texture);
    }
    return sheets;
}

// With duplicate names the first layer in file order wins; an unknown name gives null.
TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (TMXLayer* layer : layers_)
        if (layer->getLayerName() == layerName) return layer;
    return nullptr;
}

}  // namespace engine
