#pragma once
// Drawing part of a sprite frame: the progress timer shows a growing slice of one, the nine-slice sprite
// stretches nine of them. Handles trimmed frames (the transparent margin is not in the texture) and frames
// stored turned in their sheet.

#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"

namespace engine::widgets {

// Draws the part `source` of the frame's untrimmed picture (points, origin bottom-left of the picture) onto
// `destination` (node-local points) through `transform`. Parts of `source` outside the trimmed picture are
// transparent and so are left out, shrinking the destination to match.
void drawFramePortion(Renderer& renderer, const AffineTransform& transform, const SpriteFrame& frame,
                      const Rect& source, const Rect& destination, const DrawState& state);

// Where the trimmed picture sits inside the untrimmed one (points, origin bottom-left).
Rect trimmedPictureRect(const SpriteFrame& frame);

}  // namespace engine::widgets
