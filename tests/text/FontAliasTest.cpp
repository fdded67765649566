// The font alias table shipped with the assets.

#include <gtest/gtest.h>

#include "text/FontResolver.h"
#include "widgets/EngineTestSupport.h"

using engine::text::AliasEntry;
using engine::text::parseFontAliases;

namespace {

// Checks the font alias table from text to file path. The first test feeds raw table text to the
// parser and looks at the entries that survive. The second writes a table into a scratch asset
// folder and asks the resolver for names that are mapped, found only through the search paths, or
// mapped to a file that does not exist.
TEST(FontAliases, ParsesNamesWithSpacesAndSkipsCommentsAndBadLines) {
    auto entries = parseFontAliases(
        "# requested\tfile\n"
        "PoetsenOne-Regular.ttf\t/usr/share/fonts/a.ttf\n"
        "\n"
        "iCiel Brush Up.ttf\t/usr/share/fonts/b c.ttf\r\n"
        "no tab on this line\n"
        "\t/path/without/name.ttf\n"
        "Oingo.ttf\t/usr/share/fonts/d.ttf");
    // Seven lines give three entries: the comment, the empty line, the line without a tab and the
    // one with an empty name are dropped.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "PoetsenOne-Regular.ttf");
    EXPECT_EQ(entries[1].name, "iCiel Brush Up.ttf");
    EXPECT_EQ(entries[1].path, "/usr/share/fonts/b c.ttf");  // the line end's \r is not part of the path
    EXPECT_EQ(entries[2].path, "/usr/share/fonts/d.ttf");      // the last line needs no line end
}

TEST(FontAliases, NamesOutsideTheTableGoThroughTheSearchPaths) {
    enginetest::TempAssets assets;
    assets.write("fonts/aliases.txt", "Mapped.ttf\t" + enginetest::dejaVuSans() + "\nDangling.ttf\t/nowhere/x.ttf\n");
    assets.write("fonts/Local.ttf", "bytes");
    // Set after TempAssets is built, because its constructor clears the search paths.
    engine::FileUtils::getInstance()->setSearchPaths({"fonts"});
    EXPECT_EQ(engine::text::resolveFontFile("Mapped.ttf"), enginetest::dejaVuSans());
    EXPECT_EQ(engine::text::resolveFontFile("Local.ttf"), assets.path("fonts/Local.ttf"));
    enginetest::LogCapture log;
    EXPECT_EQ(engine::text::resolveFontFile("Dangling.ttf"), "");
    EXPECT_EQ(engine::text::resolveFontFile("Dangling.ttf"), "");
    EXPECT_EQ(log.count("Dangling.ttf"), 1u);
}

}  // namespace
