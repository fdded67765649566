// Plain pictures, shader programs and the stage tileset the maps point to.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>

#include "Manifest.h"

namespace {

namespace fs = std::filesystem;

// The folder layout: every file sits in the folder its search path finds it in, and the committed set stays small
// enough to keep in the repository.
TEST(FolderLayout, EveryFileIsInItsSearchFolder) {
    std::uintmax_t total = 0;
    for (const auto& file : manifest::layoutFiles()) {
        const fs::path path = manifest::assetRoot() / file;
        if (!fs::is_regular_file(path)) {
            ADD_FAILURE() << file << " is missing";
            continue;
        }
        EXPECT_GT(fs::file_size(path), 0u) << file;
    }
    for (const auto& entry : fs::recursive_directory_iterator(manifest::assetRoot()))
        if (entry.is_regular_file()) total += entry.file_size();
    EXPECT_LT(total, 15u * 1024 * 1024) << "bytes under assets/";
}

TEST(PlainPictures, ArePngsOfTheSizeTheirScreensExpect) {
    const struct {
        const char* path;
        int minW, maxW, minH, maxH;
        const char* why;
    } pictures[] = {
        {"res/splash.png", 750, 750, 1334, 1334, "authored at exactly the design screen"},
        {"res/logo.png", 1, 576, 1, 0, "fits 375 pt at scale 1.3"},
        {"images/finger.png", 1, 300, 1, 0, "its 2.5-width sweep stays on screen"},
        {"images/rateUs.png", 1, 750, 1, 1334, "shown at its own size on the screen"},
        {"images/rateUs_yes.png", 1, 0, 1, 0, ""},
        {"images/rateUs_no.png", 1, 0, 1, 0, ""},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(std::string(p.path) + " " + p.why);
        const auto [w, h] = manifest::pngSize(manifest::assetRoot() / p.path);
        EXPECT_GE(w, p.minW);
        EXPECT_GE(h, p.minH);
        if (p.maxW) {
            EXPECT_LE(w, p.maxW);
        }
        if (p.maxH) {
            EXPECT_LE(h, p.maxH);
        }
    }
}

// Every picture file decodes whole with the image loader the engine uses, at the size its header states.
TEST(PictureFiles, DecodeWithTheEngineImageLoader) {
    ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
    std::vector<std::string> files = {"res/splash.png", "res/logo.png", "images/finger.png", "images/rateUs.png",
                                      "images/rateUs_yes.png", "images/rateUs_no.png", "data/stage_tiles.png",
                                      "data/Fossil/stage_tiles.png"};
    for (const auto& sheet : manifest::sheetNames()) files.push_back("images/" + sheet + ".png");
    for (const auto& f : files) {
        SDL_Surface* surface = IMG_Load((manifest::assetRoot() / f).c_str());
        ASSERT_NE(surface, nullptr) << f << ": " << IMG_GetError();
        const auto [w, h] = manifest::pngSize(manifest::assetRoot() / f);
        EXPECT_EQ(surface->w, w) << f;
        EXPECT_EQ(surface->h, h) << f;
        // Everything but the full-screen splash is drawn over something else and needs its transparency.
        if (f != "res/splash.png") {
            EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) << f << " has no alpha channel";
        }
        SDL_FreeSurface(surface);
    }
    IMG_Quit();
}

TEST(ShaderFiles, GreyProgramUsesTheStandardAttributesAndLuminance) {
    const std::string vertex = manifest::readText(manifest::assetRoot() / "data" / "gray.vsh");
    const std::string fragment = manifest::readText(manifest::assetRoot() / "data" / "gray.fsh");
    for (const char* word : {"a_position", "a_color", "a_texCoord", "u_MVPMatrix", "gl_Position"})
        EXPECT_NE(vertex.find(word), std::string::npos) << word;
    for (const char* word : {"0.299", "0.587", "0.114", "texel.a", "v_fragmentColor", "gl_FragColor"})
        EXPECT_NE(fragment.find(word), std::string::npos) << word;
}

// Ids 0..17 are the egg kinds in kind order and 18..62 the fossil pieces in stage order; every tile names a frame
// of the sheets through its "fileName" property. The fossil maps find a copy beside them.
TEST(StageTileset, NamesEveryEggAndFragmentFrameInItsFixedOrder) {
    std::vector<std::string> expected = manifest::eggKinds();
    for (const auto& f : manifest::fossilFragments()) expected.push_back(f);
    std::string problems;
    std::set<std::string> frames;
    for (const auto& f : manifest::loadAllFrames(&problems)) frames.insert(f.frame.name);
    ASSERT_EQ(problems, "");
    for (const fs::path& dir : {manifest::assetRoot() / "data", manifest::assetRoot() / "data" / "Fossil"}) {
        SCOPED_TRACE(dir.string());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((dir / "stage_tiles.tsx").c_str()));
        const pugi::xml_node tileset = doc.child("tileset");
        const pugi::xml_node image = tileset.child("image");
        const auto [w, h] = manifest::pngSize(dir / image.attribute("source").as_string());
        EXPECT_EQ(w, image.attribute("width").as_int());
        EXPECT_EQ(h, image.attribute("height").as_int());
        const int tile = tileset.attribute("tilewidth").as_int(), columns = tileset.attribute("columns").as_int();
        EXPECT_EQ(tile, 74);
        EXPECT_GE(columns * tile, w);
        std::vector<std::string> names(expected.size());
        int count = 0;
        for (pugi::xml_node t : tileset.children("tile")) {
            const int id = t.attribute("id").as_int(-1);
            ASSERT_GE(id, 0);
            ASSERT_LT(id, static_cast<int>(names.size()));
            names[static_cast<std::size_t>(id)] =
                t.child("properties").find_child_by_attribute("property", "name", "fileName").attribute("value").as_string();
            ++count;
        }
        EXPECT_EQ(count, tileset.attribute("tilecount").as_int());
        EXPECT_EQ(names, expected);
        for (const auto& n : names) EXPECT_TRUE(frames.count(n)) << n << " is not a sheet frame";
    }
}

}  // namespace
