#pragma once
// A picture in memory. Pixels are optional: a headless run may know only a texture's size.

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

// Backend-owned pixel storage (an SDL surface/texture in the windowed build). Opaque to the game.
struct TexturePixels;

class Texture2D : public Ref {
public:
    // A texture of the given pixel size; `pixels` may be null (size-only texture).
    static Texture2D* create(const std::string& path, int pixelsWide, int pixelsHigh,
                             std::shared_ptr<TexturePixels> pixels);

    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in design points (pixels divided by the content scale factor).
    Size getContentSize() const;
    const std::shared_ptr<TexturePixels>& getPixels() const { return pixels_; }
    bool hasPixels() const { return pixels_ != nullptr; }

private:
    Texture2D() = default;
    std::string path_;
    int width_ = 0, height_ = 0;
    std::shared_ptr<TexturePixels> pixels_;
};

}  // namespace engine
