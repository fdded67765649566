/*
 * Checks how FileUtils finds files, reads them and chooses the folder for writing. Each test
 * writes small files into a temporary folder that serves as the asset root, then looks them up by
 * name. FileUtils is one shared instance, so the fixture saves its root and search paths and puts
 * them back afterwards. The writable path also depends on environment variables, which its test
 * changes and restores.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "engine/FileUtils.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = FileUtils::getInstance();
        savedRoot = files->getAssetRoot();
        savedPaths = files->getSearchPaths();
        files->setAssetRoot(root.path());
        // With no search paths a test starts from the asset root alone, whatever ran before it.
        files->setSearchPaths({});
    }
    void TearDown() override {
        files->setAssetRoot(savedRoot);
        files->setSearchPaths(savedPaths);
        // An empty path drops the chosen folder, so the next request works out the default again.
        files->setWritablePath("");
        files->setApplicationName("");
    }

    // A new fixture object is made for each test, so each has its own folder, and that folder
    // outlives TearDown, which points FileUtils elsewhere first.
    datatest::TempDir root;
    FileUtils* files = nullptr;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(FileUtilsTest, SearchPathsInOrderThenTheAssetRootLast) {
    root.write("res/splash.png", "root-res");
    // The three copies of main_game.png hold the name of their place, so the contents read back
    // tell which copy was found.
    root.write("images/main_game.png", "images");
    root.write("data/main_game.png", "data");
    root.write("main_game.png", "root");
    root.write("fonts/iCiel Brush Up.ttf", "font with spaces");
    root.write("data/Fossil/Fosil_stage_01.tmx", "fossil map");
    root.write("only_at_root.txt", "root only");

    // Before any search path: the asset root alone, subfolders included.
    EXPECT_EQ(files->getStringFromFile("res/splash.png"), "root-res");
    EXPECT_EQ(files->getStringFromFile("main_game.png"), "root");
    // The file is in fonts, and a bare name is not searched for in subfolders; it is found once
    // fonts becomes a search path.
    EXPECT_FALSE(files->isFileExist("iCiel Brush Up.ttf"));

    files->setSearchPaths({"data", "images", "sounds", "res", "fonts"});
    struct Case {
        const char* name;
        const char* expected;  // contents, "" when it must not be found
    } cases[] = {
        {"main_game.png", "data"},  // the first search path wins over later ones and the root
        {"iCiel Brush Up.ttf", "font with spaces"},
        {"Fossil/Fosil_stage_01.tmx", "fossil map"},
        {"res/splash.png", "root-res"},  // still found through the root, tried last
        {"only_at_root.txt", "root only"},
        {"splash.png", "root-res"},  // found through the "res" search path
        {"nowhere.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->getStringFromFile(c.name), c.expected);
        EXPECT_EQ(files->isFileExist(c.name), *c.expected != '\0');
    }
    EXPECT_EQ(files->fullPathForFilename("main_game.png"), root / "data/main_game.png");

    files->setSearchPaths({"images"});
    // setSearchPaths replaces the list and addSearchPath appends to it, so images now comes before
    // data and its copy wins.
    files->addSearchPath("data");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"images", "data"}));
    EXPECT_EQ(files->getStringFromFile("main_game.png"), "images");
}

TEST_F(FileUtilsTest, AbsoluteNamesAndAbsoluteSearchPaths) {
    datatest::TempDir elsewhere;
    std::string absolute = elsewhere.write("sub/abs.txt", "absolute");
    EXPECT_EQ(files->fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files->fullPathForFilename(elsewhere / "missing.txt"), "");
    // An absolute search path is used as it is, not placed under the asset root.
    files->setSearchPaths({elsewhere / "sub"});
    EXPECT_EQ(files->getStringFromFile("abs.txt"), "absolute");
}

TEST_F(FileUtilsTest, MissingFilesGiveEmptyResultsAndOneLogLine) {
    root.write("folder/inside.txt", "x");
    datatest::LogCapture capture;
    EXPECT_EQ(files->getStringFromFile("lost.plist"), "");
    EXPECT_TRUE(files->getDataFromFile("lost.png").empty());
    EXPECT_FALSE(files->isFileExist("folder"));  // a folder is not a file
    EXPECT_FALSE(files->isFileExist(""));
    // The two failed reads log one line each, in the order of the calls; the isFileExist checks
    // log nothing.
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_NE(capture.lines[0].find("lost.plist"), std::string::npos);
    EXPECT_NE(capture.lines[1].find("lost.png"), std::string::npos);
}

TEST_F(FileUtilsTest, BinaryDataIsReadExactly) {
    // The length 11 is given because the text contains zero bytes. Reading it as a C string would
    // stop at the first of them, and converting line ends would change the \r\n.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\xff", 11);
    root.write("images/bytes.bin", bytes);
    files->setSearchPaths({"images"});
    std::vector<uint8_t> data = files->getDataFromFile("bytes.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    root.write("empty.txt", "");
    // An empty file and a missing one both read as "", so only isFileExist tells them apart.
    EXPECT_TRUE(files->isFileExist("empty.txt"));
    EXPECT_EQ(files->getStringFromFile("empty.txt"), "");
}

TEST_F(FileUtilsTest, WritablePathDefaultsToTheXdgDataHomeAndIsCreated) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The value is copied now because the setenv below may invalidate the pointer that getenv
    // returned.
    std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    files->setWritablePath("");
    // Unnamed, the application never writes into the data home itself.
    EXPECT_EQ(files->getWritablePath(), (std::filesystem::temp_directory_path() / "unnamed-application/").string());
    files->setApplicationName("pellomar");
    EXPECT_EQ(files->getWritablePath(), root / "xdg/pellomar/");
    EXPECT_TRUE(std::filesystem::is_directory(root / "xdg/pellomar"));

    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (root / "home").c_str(), 1);
    // Nothing was set on FileUtils since the last request, so the path follows the environment at
    // each call: without XDG_DATA_HOME it falls back to .local/share under HOME.
    EXPECT_EQ(files->getWritablePath(), root / "home/.local/share/pellomar/");
    setenv("HOME", savedHome.c_str(), 1);

    files->setWritablePath(root / "chosen/by/--data");
    // A chosen folder is used without the application name; it gains a closing slash and is
    // created along with its parents.
    EXPECT_EQ(files->getWritablePath(), root / "chosen/by/--data/");
    EXPECT_TRUE(std::filesystem::is_directory(root / "chosen/by/--data"));
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (saved) setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
}

}  // namespace
