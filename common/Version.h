#pragma once
// The game's name and version, as the desktop program and the logs show them.

namespace pellomar {

inline constexpr const char* kGameName = "Pellomar Brisquet";
const char* versionString();

}  // namespace pellomar
