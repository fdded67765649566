/*
 * Turns a pixel rectangle on a texture into four corner coordinates as fractions of its size,
 * treating a zero size as 1.
 */
#include <algorithm>

#include "engine/Math.h"
#include "engine/Texture2D.h"
#include "resources/TexturePixels.h"

namespace engine {

QuadTexCoords quadTexCoords(const Texture2D& texture, const Rect& r, bool rotated) {
    float w = float(std::max(1, texture.getPixelsWide())), h = float(std::max(1, texture.getPixelsHigh()));
    float x0 = r.getMinX() / w, y0 = r.getMinY() / h;
    QuadTexCoords c{};
    if (!rotated) {
        float x1 = r.getMaxX() / w, y1 = r.getMaxY() / h;
        c = {{x0, x1, x1, x0}, {y1, y1, y0, y0}};
    } else {
        // The area is turned: its width is the picture's height.
        float x1 = (r.getMinX() + r.size.height) / w, y1 = (r.getMinY() + r.size.width) / h;
        // A 30x40 rect at (10, 20) covers x 10 to 50 and y 20 to 50 when turned.
        c = {{x0, x0, x1, x1}, {y0, y1, y1, y0}};
    }
    return c;
}

}  // namespace engine
