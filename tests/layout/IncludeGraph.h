#pragma once
// Reads the quoted includes of a source tree and checks them against the floors of the game: a folder includes
// its own files and the folders on the floors below it, never a folder on its own floor or above, and no two
// files include each other, however far round.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace layout {

// One `#include "..."` that names a file of the tree; both paths are relative to the tree's root.
struct Include {
    std::string file;
    int line = 0;
    std::string target;
};

// A folder at the top of the tree and its floor: a higher number sits higher.
struct Floor {
    std::string_view folder;
    int level = 0;
};

// Every include of the .h and .cpp files under the folders of `floors` that names a file of the tree. Engine
// files find their includes beside them, then in engine/src and engine/include; the game's files from the
// root, then in engine/include. An include that names no file of the tree (a system header) is left out.
std::vector<Include> readIncludes(const std::filesystem::path& root, std::span<const Floor> floors);

// The folder at the top of a relative path ("state/UserData.h" is in "state").
std::string folderOf(std::string_view path);

// One line per include that reaches a folder on its own floor or above, or a folder that has no floor.
std::vector<std::string> brokenFloors(const std::vector<Include>& includes, std::span<const Floor> floors);

// One line per loop: files that include each other round a circle, and folders that do.
std::vector<std::string> includeLoops(const std::vector<Include>& includes);

}  // namespace layout
