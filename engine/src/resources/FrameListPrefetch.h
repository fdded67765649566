#pragma once
// Frame lists read ahead on a loader thread. When a sheet is loaded asynchronously, its list (the sheet's
// name with ".plist") is parsed beside the decode, so the completion on the main thread only makes frames.

#include <optional>
#include <string>

#include "engine/SpriteFrameList.h"

namespace engine {

// The list that goes with a picture name ("a/b.png" → "a/b.plist").
std::string frameListNameFor(const std::string& pictureName);
// Reads and parses the list if it exists; safe on any thread. Malformed lists are left for the main
// thread to report.
void prefetchFrameList(const std::string& listName);
// The prefetched list, taken out of the store; nothing when none was prefetched.
std::optional<SpriteFrameList> takePrefetchedFrameList(const std::string& listName);

}  // namespace engine
