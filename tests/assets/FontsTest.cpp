// Every font name the game asks for resolves through fonts/aliases.txt to an installed font that has each glyph
// its texts use.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "Manifest.h"
#include "text/FontResolver.h"

namespace {

// The alias table as the engine's own parser reads it.
std::map<std::string, std::string> readAliases() {
    std::map<std::string, std::string> aliases;
    // Assigning through the map index means a name listed twice keeps its later path and counts
    // once in the size.
    for (const auto& entry : engine::text::parseFontAliases(manifest::readText(manifest::assetRoot() / "fonts" / "aliases.txt")))
        aliases[entry.name] = entry.path;
    return aliases;
}

const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const std::string kDigits = "0123456789";

TEST(Fonts, EveryRequestedNameResolvesToAFontWithItsGlyphs) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    // Lookup is by exact string, so the same font file name with and without the folder prefix
    // needs two aliases.
    const struct {
        const char* name;
        std::string glyphs;
    } fonts[] = {
        {"fonts/PoetsenOne-Regular.ttf", kLetters + " !"},
        {"PoetsenOne-Regular.ttf", kLetters + kDigits + " !',.-:+\"?%/()"},
        {"iCiel Brush Up.ttf", kLetters + kDigits + " :!#'"},
        {"Oingo.ttf", kDigits + ":"},
        {"CarterOne.ttf", kDigits + "+x:"},
    };
    const auto aliases = readAliases();
    // Five matches the rows above; as their names are distinct, finding each one also proves the
    // table has no extra alias.
    EXPECT_EQ(aliases.size(), 5u);
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        const auto it = aliases.find(f.name);
        ASSERT_NE(it, aliases.end());
        ASSERT_TRUE(std::filesystem::path(it->second).is_absolute()) << it->second;
        TTF_Font* font = TTF_OpenFont(it->second.c_str(), 24);
        ASSERT_NE(font, nullptr) << it->second << ": " << TTF_GetError() << " (run scripts/deps.sh)";
        std::string missing;
        // The glyph strings are plain ASCII, so one byte is one code point; going through unsigned
        // char stops a signed char from sign-extending. Misses are collected so that one failure
        // lists them together.
        for (char c : f.glyphs)
            if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(static_cast<unsigned char>(c)))) missing += c;
        EXPECT_EQ(missing, "");
        // Each font must be closed before TTF_Quit shuts the library down.
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

}  // namespace
