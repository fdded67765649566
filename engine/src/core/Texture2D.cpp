/*
 * Wraps loaded pixels with their path and pixel dimensions, and reports the size divided by the
 * director's content scale factor.
 */
#include "engine/Texture2D.h"

#include "engine/Director.h"

namespace engine {

Texture2D* Texture2D::create(const std::string& path, int pixelsWide, int pixelsHigh,
                             std::shared_ptr<TexturePixels> pixels) {
    auto* texture = new Texture2D();
    texture->path_ = path;
    texture->width_ = pixelsWide;
    texture->height_ = pixelsHigh;
    texture->pixels_ = std::move(pixels);
    texture->autorelease();
    return texture;
}

Size Texture2D::getContentSize() const {
    float factor = Director::getInstance()->getContentScaleFactor();
    if (factor <= 0.f) factor = 1.f;
    // A 1024 by 512 texture with factor 2 reports 512 by 256; a factor of zero or below counts as
    // 1.
    return {static_cast<float>(width_) / factor, static_cast<float>(height_) / factor};
}

}  // namespace engine
