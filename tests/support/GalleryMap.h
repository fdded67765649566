#pragma once
// A fossil gallery map for the tests: `count` fragments in a row, each a tile object of the "Fossil" group
// whose tile names "fossil_NN_K.png" (fragment i of fossil NN), written where the game looks for it
// ("Fossil/Fossil_select.tmx" under an asset root), with the fragment and glow pictures as size-only frames.

#include <string>

namespace test {

struct GalleryMapSpec {
    int count = 45;
    bool withFossilGroup = true;
    // Objects whose tile has no "fileName", put after every third fragment (the game skips them).
    bool withNamelessTiles = false;
};

// The picture of fragment k (1-based): "fossil_01_1.png" .. "fossil_15_3.png".
std::string fragmentPicture(int k);
// The file x (pixels) of fragment k; the map is 82 tiles of 74 px wide, 3034 points.
float fragmentFileX(int k);
std::string galleryMapXml(const GalleryMapSpec& sketch);
// Writes the map under `assetRoot` and registers the pictures (32 x 32 points, the glows 40 x 40).
void writeGalleryMap(const std::string& assetRoot, const GalleryMapSpec& sketch = {});

}  // namespace test
