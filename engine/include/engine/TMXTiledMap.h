#pragma once
// A tile map as a node: its object groups and tile properties for the game to read, its tile layers as
// children drawn behind everything the game adds (layer i of n has local z-order i − n, so all are negative).
//
// Sizes: getMapSize() in tiles, getTileSize() in FILE PIXELS (callers divide by the content scale factor);
// the node's content size is the map in points. Object coordinates: see TmxMapInfo.h — (x, y) is an object's
// bottom-left corner in points from the map's bottom-left.

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/TmxMapInfo.h"

namespace engine {

// One tile layer; draws its tiles as textured quads in the map's space.
class TMXLayer : public Node {
public:
    const char* getClassName() const override { return "TMXLayer"; }
    const std::string& getLayerName() const { return layer_.name; }
    Size getLayerSize() const { return Size(static_cast<float>(layer_.width), static_cast<float>(layer_.height)); }
    // The raw gid (flip bits included) at a tile position counted from the top-left; 0 outside the layer.
    uint32_t getTileGIDAt(int column, int row) const;
    const ValueMap& getProperties() const { return layer_.properties; }
    // The number of tiles this layer draws (tiles whose tileset picture is missing are left out).
    size_t getDrawnTileCount() const { return quads_.size(); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // One drawn tile: a texture region and the corners (node space, points) that its bottom-left,
    // bottom-right, top-right and top-left corners go to — flips are already applied by the corner order.
    struct TileQuad {
        Texture2D* texture = nullptr;
        Rect textureRect;  // pixels
        Vec2 corners[4];
        int column = 0, row = 0;
    };
    const std::vector<TileQuad>& getTileQuads() const { return quads_; }

private:
    friend class TMXTiledMap;
    TMXLayer() = default;
    bool initWithLayer(const TmxMapInfo& map, const TmxLayer& layer, const std::vector<RefPtr<Texture2D>>& sheets);

    TmxLayer layer_;
    std::vector<TileQuad> quads_;
    std::vector<RefPtr<Texture2D>> sheets_;  // keeps the textures alive while the layer draws them
};

class TMXTiledMap : public Node {
public:
    // Reads the map through FileUtils' search paths with the director's content scale factor. Null, with one
    // log line, when the file is missing or malformed (nothing half-loaded).
    static TMXTiledMap* create(const std::string& tmxFile);
    // With an explicit content scale factor (tests, tools).
    static TMXTiledMap* create(const std::string& tmxFile, float contentScaleFactor);

    const char* getClassName() const override { return "TMXTiledMap"; }

    const Size& getMapSize() const { return info_->getMapSize(); }    // tiles
    const Size& getTileSize() const { return info_->getTileSize(); }  // file pixels
    // Null when the map has no group of that name.
    const TMXObjectGroup* getObjectGroup(const std::string& groupName) const { return info_->getObjectGroup(groupName); }
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return info_->getObjectGroups(); }
    // The tile's properties for gid = firstgid + local id (flip bits set: no tile), or an empty map.
    const ValueMap& getPropertiesForGID(uint32_t gid) const { return info_->getPropertiesForGID(gid); }
    const ValueMap& getProperties() const { return info_->getProperties(); }
    Value getProperty(const std::string& name) const { return valueAt(info_->getProperties(), name); }
    // Null when there is no tile layer of that name.
    TMXLayer* getLayer(const std::string& layerName) const;
    const TmxMapInfo& getMapInfo() const { return *info_; }

private:
    TMXTiledMap() = default;
    bool initWithFile(const std::string& tmxFile, float contentScaleFactor);
    std::vector<RefPtr<Texture2D>> loadSheets() const;

    std::unique_ptr<TmxMapInfo> info_;
    std::vector<TMXLayer*> layers_;
};

}  // namespace engine
