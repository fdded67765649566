/*
 * Fits a frame into an output at a single scale, centred with bars on the spare sides, and
 * converts points between the two. FrameFit::of computes the box that the other methods read.
 */
#include <algorithm>
#include <cmath>

#include "engine/Window.h"

namespace engine {

FrameFit FrameFit::of(Size frame, Size output) {
    FrameFit fit;
    fit.frame = frame;
    if (frame.width <= 0.f || frame.height <= 0.f || output.width <= 0.f || output.height <= 0.f) {
        fit.box = Rect(0.f, 0.f, std::max(output.width, 0.f), std::max(output.height, 0.f));
        return fit;
    }
    // The tighter side decides: a 400 × 300 frame in a 1000 × 600 output gets scale 2, so an 800 ×
    // 600 box starting at x = 100.
    const float scale = std::min(output.width / frame.width, output.height / frame.height);
    // Whole pixels, never more than the output: the frame is drawn into a texture of exactly this size.
    const float width = std::clamp(std::round(frame.width * scale), 1.f, output.width);
    const float height = std::clamp(std::round(frame.height * scale), 1.f, output.height);
    fit.box = Rect(std::floor((output.width - width) * 0.5f), std::floor((output.height - height) * 0.5f), width, height);
    return fit;
}

Vec2 FrameFit::toFrame(Vec2 output) const {
    // An empty box would mean dividing by zero, so the point comes back unchanged.
    if (box.size.width <= 0.f || box.size.height <= 0.f) return output;
    return {(output.x - box.origin.x) * frame.width / box.size.width,
            (output.y - box.origin.y) * frame.height / box.size.height};
}

Vec2 FrameFit::toOutput(Vec2 point) const {
    if (frame.width <= 0.f || frame.height <= 0.f) return point;
    return {box.origin.x + point.x * box.size.width / frame.width,
            box.origin.y + point.y * box.size.height / frame.height};
}

bool FrameFit::contains(Vec2 output) const {
    // Right and bottom edges are excluded, so an empty box contains nothing.
    return output.x >= box.origin.x && output.y >= box.origin.y && output.x < box.origin.x + box.size.width &&
           output.y < box.origin.y + box.size.height;
}

}  // namespace engine
