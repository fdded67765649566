// The stage maps are generated: the committed files are exactly what the generator writes from the text
// pictures, and they are what Tiled itself writes (it saves them again byte for byte, and the copy reads the same).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "StageMaps.h"
#include "StageSupport.h"
#include "data/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, which the comparisons need. A file that can't be opened
// gives an empty string and no error, so callers must check for that themselves.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The gallery is added by hand because it is a map but not a stage.
std::vector<std::string> allMaps() {
    std::vector<std::string> maps;
    for (const auto& f : stages::stageFiles()) maps.push_back(f.map);
    maps.push_back(stages::kGalleryMap);
    return maps;
}

TEST(StageFiles, CommittedMapsAreWhatTheGeneratorWrites) {
    datatest::TempDir out;
    std::string error;
    // Writes into a temporary folder, so the committed maps are compared and never overwritten.
    ASSERT_TRUE(stages::writeAllMaps(std::string(PELLOMAR_SOURCE_DIR) + "/tools/stages", stagetest::assetPath(""),
                                     out.path(), error))
        << error;
    const auto maps = allMaps();
    // 63 puzzle stages, 45 fossil stages and the gallery make 109. Without this count a stage
    // dropped from the list would go unnoticed.
    EXPECT_EQ(maps.size(), 63u + 45u + 1u);
    for (const std::string& map : maps) {
        const std::string committed = readFile(stagetest::assetPath(map));
        // Needed beside the comparison: if both files were missing, two empty strings would count
        // as equal.
        EXPECT_FALSE(committed.empty()) << map << " is not committed";
        EXPECT_TRUE(readFile(fs::path(out.path()) / map) == committed)
            << map << " differs from what tools/stages writes: run scripts/make-assets.sh";
    }
}

// Each case gives a picture and a part of the message it must be refused with; an empty message
// marks the picture that must be accepted. That one alternates rows of three eggs with rows of two
// shifted by one character, while two unshifted rows in succession are refused.
TEST(StageFiles, GeneratorRefusesPicturesThatAreNotStages) {
    stages::Tileset tiles;
    std::string error;
    ASSERT_TRUE(tiles.load(stagetest::assetPath("data/stage_tiles.tsx"), error)) << error;
    const struct {
        stages::StageKind kind;
        const char* text;
        const char* why;
    } cases[] = {
        {stages::StageKind::Puzzle, "caption: x\nholder: red,purple\n\nr r r\n", "holder: unknown code \"purple\""},
        {stages::StageKind::Puzzle, "caption: x\n\nr r r\n r r\nr r r\n r r\n", ""},  // a sound picture
        {stages::StageKind::Puzzle, "caption: x\n\nr r r\nr r r\n", "neighbouring rows must differ in offset"},
        {stages::StageKind::Puzzle, "caption: x\n\nr rr\n", "cells stand two characters apart"},
        {stages::StageKind::Puzzle, "caption: x\n\nr r r r r r r r r r r\n", "at most 10"},
        {stages::StageKind::Puzzle, "caption: x\n\n# # #\n", "needs eggs that can break"},
        {stages::StageKind::Puzzle, "caption: x\n\nr X r\n", "no egg has the code 'X'"},
        {stages::StageKind::Puzzle, "stepFall: 5\n\nr r r\n", "caption"},
        {stages::StageKind::Fossil, "caption: x\nballs: 1,2\n\n* * *\n", "one fossil egg"},
        {stages::StageKind::Fossil, "caption: x\nballs: 1,16\n\n* X *\n", "not a kind from 0 to 15"},
        {stages::StageKind::Fossil, "caption: x\n\n* X *\n", "balls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        stages::StageText text;
        std::string map, why;
        // Faults may turn up while parsing the text or while building the map. The second step
        // runs only if the first succeeds, and both report through why, so the table need not say
        // which step refuses.
        const bool ok = stages::parseStageText(c.text, text, why) && stages::stageMap(text, c.kind, 1, tiles, map, why);
        if (std::string(c.why).empty()) {
            EXPECT_TRUE(ok) << why;
        } else {
            EXPECT_FALSE(ok);
            // Only a part of the message is compared, so its surrounding wording may change. This
            // also catches a picture refused for a reason other than the intended one.
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

// Gives the first path that exists, or an empty string, on which the caller skips its test.
std::string findTiled() {
    for (const char* path : {"/usr/bin/tiled", "/usr/local/bin/tiled"})
        if (fs::exists(path)) return path;
    return "";
}

// Tiled opens a stage, the gallery and a fossil stage and saves them again: the same bytes, read the same.
TEST(StageFiles, TiledSavesTheMapsAgainUnchanged) {
    const std::string tiled = findTiled();
    if (tiled.empty()) GTEST_SKIP() << "tiled (Debian package tiled) is not installed";
    datatest::TempDir out;
    fs::create_directories(fs::path(out.path()) / "runtime");
    // XDG_RUNTIME_DIR is expected to be open to its owner alone, so the folder passed to Tiled
    // below gets just those rights.
    fs::permissions(fs::path(out.path()) / "runtime", fs::perms::owner_all);
    for (const char* map : {"data/easy_stage_07.tmx", "data/hard_stage_12.tmx", "data/Fossil/Fosil_stage_01.tmx",
                            "data/Fossil/Fossil_select.tmx"}) {
        SCOPED_TRACE(map);
        // Saved beside the original so that the tileset reference stays as it is.
        const fs::path folder = fs::path(out.path()) / fs::path(map).parent_path();
        // Repeats the map's subfolder, such as data/Fossil, under the temporary folder.
        fs::create_directories(folder);
        const fs::path source = fs::path(stagetest::assetPath(map));
        // Maps from the same folder bring the same tileset again; without overwrite_existing the
        // second copy would throw.
        for (const char* file : {"stage_tiles.tsx", "stage_tiles.png"})
            fs::copy_file(source.parent_path() / file, folder / file, fs::copy_options::overwrite_existing);
        // The prefix keeps Tiled's output apart from its input, which lies in the same folder.
        const fs::path copy = folder / ("saved_" + source.filename().string());
        fs::copy_file(source, folder / source.filename(), fs::copy_options::overwrite_existing);
        // The offscreen platform lets Tiled run without a display. The quotes keep paths with
        // spaces whole.
        const std::string command = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + out.path() + "/runtime' " +
                                    tiled + " --export-map tmx '" + (folder / source.filename()).string() + "' '" +
                                    copy.string() + "' >/dev/null 2>&1";
        // Stops here on failure, since there would be no proper output to compare.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // Compared with the committed map itself, not with the copy that Tiled was given.
        EXPECT_TRUE(readFile(copy) == readFile(source)) << "Tiled writes the map differently";

        const stagetest::LoadedStage original = stagetest::loadStage(source.string());
        const stagetest::LoadedStage saved = stagetest::loadStage(copy.string());
        // Both maps are dereferenced below, so a failed load has to end the test.
        ASSERT_TRUE(original.map && saved.map) << original.error << saved.error;
        EXPECT_EQ(saved.map->getProperties(), original.map->getProperties());
        EXPECT_EQ(saved.top, original.top);
        // Must hold before the loop, which uses one index for both lists. Eggs are compared in
        // order, so a reordering fails too.
        ASSERT_EQ(saved.eggs.size(), original.eggs.size());
        for (size_t i = 0; i < saved.eggs.size(); ++i) {
            EXPECT_EQ(saved.eggs[i].picture, original.eggs[i].picture);
            EXPECT_EQ(saved.eggs[i].centre, original.eggs[i].centre);
            EXPECT_EQ(saved.eggs[i].offset, original.eggs[i].offset);
            EXPECT_EQ(saved.eggs[i].anchor, original.eggs[i].anchor);
        }
        const engine::TMXObjectGroup* fragments = original.map->getObjectGroup("Fossil");
        const engine::TMXObjectGroup* savedFragments = saved.map->getObjectGroup("Fossil");
        // Either both maps have the group or neither does; after this, checking one pointer is
        // enough for both.
        ASSERT_EQ(fragments == nullptr, savedFragments == nullptr);
        if (fragments) {
            EXPECT_EQ(fragments->getObjects(), savedFragments->getObjects());
        }
    }
}

}  // namespace
