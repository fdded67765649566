#pragma once
// The window's icon: the mascot's picture, cut out of the sprite sheet it is packed in.

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct IconPicture {
    std::vector<uint8_t> rgba;  // top row first
    int width = 0, height = 0;
};

// Frame `frameName` of the sheet described by the frame list `listPath` (the sheet is the list's picture);
// empty, with one log line, when either is missing or unreadable.
IconPicture cutFrame(const std::string& listPath, const std::string& frameName);

// The picture the desktop program shows as its window icon, from the asset root.
IconPicture windowIcon(const std::string& assetRoot);

}  // namespace host
