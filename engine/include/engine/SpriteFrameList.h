#pragma once
// Frame lists: the property lists sprite-sheet packers write beside a sheet. Everything here is in the
// texture's pixels; turning descriptors into frames on a texture is the sprite-frame cache's job.
//
// Supported list formats (metadata "format"; when metadata is missing the format is told by the keys):
//   0    x, y, width, height, offsetX, offsetY, originalWidth, originalHeight
//   1, 2 frame "{{x,y},{w,h}}", offset "{x,y}", rotated (format 2), sourceColorRect, sourceSize "{w,h}"
//   3    textureRect, spriteOffset, spriteSize, spriteSourceSize, textureRotated, aliases
//
// A rotated frame is stored in the texture turned 90° clockwise: the picture's top runs along the right edge
// of its area, which covers rect.size.height × rect.size.width pixels of the texture from rect.origin.

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct SpriteFrameDescriptor {
    std::string name;
    // Where the frame is in the texture: origin is the top-left pixel of its area (texture y grows downward);
    // size is the trimmed picture's size as it is shown, before any rotation in the texture.
    Rect rect;
    bool rotated = false;
    // Centre of the trimmed picture relative to the centre of the untrimmed one, y up.
    Vec2 offset;
    // The untrimmed size: what a sprite of this frame reports as its content size.
    Size originalSize;
    // The trimmed picture's place inside the untrimmed one, from its top-left corner.
    Rect sourceColorRect;
    // Other names the same frame is known by (format 3).
    std::vector<std::string> aliases;
};

struct SpriteFrameList {
    int format = 2;
    // From metadata "textureFileName", else the list's own name with its extension replaced by ".png".
    std::string textureFileName;
    // Size of the sheet from metadata "size", zero when absent.
    Size textureSize;
    // Sorted by name (a property-list dictionary has no order of its own).
    std::vector<SpriteFrameDescriptor> frames;
};

// listName is the frame list's file name (used to derive the texture name). A malformed list gives nothing
// and a one-line reason in *error.
std::optional<SpriteFrameList> parseSpriteFrameList(const std::string& plistText, const std::string& listName,
                                                    std::string* error = nullptr);

// "{{x,y},{w,h}}", "{x,y}" and "{w,h}" as sheet packers write them; false when the text is not one.
bool parseRectText(const std::string& text, Rect& out);
bool parsePointText(const std::string& text, Vec2& out);
bool parseSizeText(const std::string& text, Size& out);

}  // namespace engine
