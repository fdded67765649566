// The floors of the tree, bottom first, as the README's architecture section draws them. Folders on one floor
// never include each other; the tests, the benchmarks and the asset tools sit above everything and are not read.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "data/TestSupport.h"
#include "layout/IncludeGraph.h"

namespace {

using layout::Floor;

constexpr std::array<Floor, 10> kFloors = {{
    {"engine", 0},
    {"common", 1},
    {"bridge", 1},
    {"state", 2},
    {"services", 3},
    {"board", 4},
    {"screens", 5},
    {"modes", 6},
    {"app", 7},
    {"host", 8},
}};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(Floors, TheTreeIncludesOnlyDownwardsAndWithoutLoops) {
    const std::vector<layout::Include> includes = layout::readIncludes(PELLOMAR_SOURCE_DIR, kFloors);
    // Every floor was read: a wrong root or a moved folder must not pass as a clean tree.
    for (const Floor& floor : kFloors) {
        const bool read = std::any_of(includes.begin(), includes.end(), [&](const layout::Include& include) {
            return layout::folderOf(include.file) == floor.folder;
        });
        EXPECT_TRUE(read) << floor.folder << " has no include that was read";
    }
    EXPECT_EQ(joined(layout::brokenFloors(includes, kFloors)), "");
    EXPECT_EQ(joined(layout::includeLoops(includes)), "");
}

// Small trees written for each case: path, then its text.
struct File {
    const char* path;
    const char* text;
};

// Writes the files into a fresh folder and reads its includes.
std::vector<layout::Include> readTree(const datatest::TempDir& tree, const std::vector<File>& files) {
    for (const File& file : files) tree.write(file.path, file.text);
    return layout::readIncludes(tree.path(), kFloors);
}

TEST(Floors, EachBrokenRuleOfAFixtureTreeIsNamedWithItsFileAndLine) {
    struct Case {
        const char* name;
        std::vector<File> files;
        std::string floors;
        std::string loops;
    };
    const Case cases[] = {
        {"downwards only",
         {{"state/A.h", "#include \"common/B.h\"\n#include <vector>\n#include \"engine/Node.h\"\n"},
          {"common/B.h", "#include \"engine/Node.h\"\n"},
          {"engine/include/engine/Node.h", "#pragma once\n"}},
         "", ""},
        {"a floor above",
         {{"state/A.cpp", "#include \"state/A.h\"\n\n#include \"services/S.h\"\n"}, {"state/A.h", ""},
          {"services/S.h", ""}},
         "state/A.cpp:3 includes services/S.h: state (floor 2) never includes services (floor 3)\n", ""},
        {"its own floor",
         {{"common/X.h", "#include \"bridge/Y.h\"\n"}, {"bridge/Y.h", ""}},
         "common/X.h:1 includes bridge/Y.h: common (floor 1) never includes bridge (floor 1)\n", ""},
        {"a folder without a floor",
         {{"board/B.h", "#include \"extras/E.h\"\n"}, {"extras/E.h", ""}},
         "board/B.h:1 includes extras/E.h: extras has no floor\n", ""},
        {"two folders round a loop",
         {{"state/A.h", "#include \"services/S.h\"\n"}, {"services/S.h", "#include \"state/B.h\"\n"},
          {"state/B.h", ""}},
         "state/A.h:1 includes services/S.h: state (floor 2) never includes services (floor 3)\n",
         "folder loop: services -> state -> services\n"},
        {"files round a loop in one folder",
         {{"board/A.h", "#pragma once\n#include \"board/B.h\"\n"}, {"board/B.h", "#include \"board/C.h\"\n"},
          {"board/C.h", "#include \"board/A.h\"\n"}},
         "", "file loop: board/A.h -> board/B.h -> board/C.h -> board/A.h\n"},
        // The engine's own folders shadow the game's: its "host/H.h" is engine/src/host/H.h.
        {"an engine name that a game folder also has",
         {{"engine/src/core/C.cpp", "#include \"host/H.h\"\n"}, {"engine/src/host/H.h", ""}, {"host/H.h", ""}},
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const datatest::TempDir tree;
        const std::vector<layout::Include> includes = readTree(tree, c.files);
        EXPECT_EQ(joined(layout::brokenFloors(includes, kFloors)), c.floors);
        EXPECT_EQ(joined(layout::includeLoops(includes)), c.loops);
    }
}

}  // namespace
