// The three sheets hold every frame the game names, once, untrimmed, inside the texture, at the sizes the layouts
// are built on (pixels at content scale 2: 1 point = 2 px).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Manifest.h"

namespace {

using manifest::SheetFrame;

class SheetFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frames_ = new std::vector<SheetFrame>(manifest::loadAllFrames(&problems_));
        sizes_ = new std::map<std::string, engine::Size>;
        for (const auto& f : *frames_) (*sizes_)[f.frame.name] = f.frame.originalSize;
    }
    static void TearDownTestSuite() {
        delete frames_;
        delete sizes_;
    }

    static engine::Size size(const std::string& name) {
        auto it = sizes_->find(name);
        return it == sizes_->end() ? engine::Size{} : it->second;
    }

    static inline std::vector<SheetFrame>* frames_ = nullptr;
    static inline std::map<std::string, engine::Size>* sizes_ = nullptr;
    static inline std::string problems_;
};

TEST_F(SheetFrames, EveryNamedFrameIsInExactlyOneSheet) {
    ASSERT_EQ(problems_, "");
    std::map<std::string, std::vector<std::string>> where;
    for (const auto& f : *frames_) where[f.frame.name].push_back(f.sheet);
    std::string missing, doubled;
    const auto names = manifest::frameNames();
    // The manifest's counts: 186 names the game writes out (sections 1.1 to 1.6) and 90 fossil frames (1.7).
    std::map<std::string, std::size_t> perSection;
    for (const auto& row : manifest::frameTable()) perSection[row.section] += manifest::rowNames(row).size();
    const std::map<std::string, std::size_t> expected = {{"1.1", 64}, {"1.2", 30}, {"1.3", 10}, {"1.4", 20},
                                                         {"1.5", 38}, {"1.6", 24}, {"1.7", 90}};
    EXPECT_EQ(perSection, expected);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 276u) << "a name listed twice";
    for (const auto& name : names) {
        const auto& sheets = where[name];
        if (sheets.empty()) missing += name + " ";
        if (sheets.size() > 1) doubled += name + " ";
    }
    EXPECT_EQ(missing, "") << "frames no sheet holds";
    EXPECT_EQ(doubled, "") << "frames in more than one sheet";
}

TEST_F(SheetFrames, FrameListsDescribeTheirTextures) {
    ASSERT_EQ(problems_, "");
    for (const auto& sheet : manifest::sheetNames()) {
        SCOPED_TRACE(sheet);
        std::string error;
        const auto list = engine::parseSpriteFrameList(
            manifest::readText(manifest::assetRoot() / "images" / (sheet + ".plist")), sheet + ".plist", &error);
        ASSERT_TRUE(list) << error;
        EXPECT_EQ(list->format, 2);
        EXPECT_EQ(list->textureFileName, sheet + ".png");
        const auto [w, h] = manifest::pngSize(manifest::assetRoot() / "images" / (sheet + ".png"));
        EXPECT_EQ(list->textureSize.width, w);
        EXPECT_EQ(list->textureSize.height, h);
        EXPECT_LE(w, 2048);
        EXPECT_LE(h, 2048);
        for (std::size_t i = 0; i < list->frames.size(); ++i) {
            const auto& f = list->frames[i];
            SCOPED_TRACE(f.name);
            // Layouts read content sizes, so a frame is stored whole: untrimmed, unrotated, inside the texture.
            EXPECT_FALSE(f.rotated);
            EXPECT_EQ(f.originalSize.width, f.rect.size.width);
            EXPECT_EQ(f.originalSize.height, f.rect.size.height);
            EXPECT_GE(f.rect.origin.x, 0);
            EXPECT_GE(f.rect.origin.y, 0);
            EXPECT_LE(f.rect.origin.x + f.rect.size.width, w);
            EXPECT_LE(f.rect.origin.y + f.rect.size.height, h);
            for (std::size_t j = i + 1; j < list->frames.size(); ++j) {
                const auto& g = list->frames[j].rect;
                const bool apart = f.rect.origin.x + f.rect.size.width <= g.origin.x ||
                                   g.origin.x + g.size.width <= f.rect.origin.x ||
                                   f.rect.origin.y + f.rect.size.height <= g.origin.y ||
                                   g.origin.y + g.size.height <= f.rect.origin.y;
                EXPECT_TRUE(apart) << "overlaps " << list->frames[j].name;
            }
        }
    }
}

TEST_F(SheetFrames, EveryEggPictureHasTheOneEggSize) {
    const engine::Size egg = size("egg_1.png");
    // Nine eggs at 1.15 x their width plus the walls fit 375 pt; row 22 must sit above the top of a 667-pt screen.
    EXPECT_GT(egg.width, 0);
    EXPECT_LE(egg.width, 68);
    EXPECT_GE(egg.height, 60);
    std::vector<std::string> eggs = manifest::eggKinds();
    for (const char* n : {"egg_break_1.png", "child_dinosar_1.png", "child_dinosar_2.png", "child_dinosar_3.png"}) eggs.push_back(n);
    for (const auto& name : eggs) {
        EXPECT_EQ(size(name).width, egg.width) << name;
        EXPECT_EQ(size(name).height, egg.height) << name;
    }
    for (int set = 1; set <= 9; ++set)
        for (int piece = 1; piece <= 4; ++piece) {
            const std::string name = manifest::format("Egg_crack_%d_%d.png", set, piece);
            EXPECT_EQ(size(name).width * 2, egg.width) << name;
            EXPECT_EQ(size(name).height * 2, egg.height) << name;
        }
}

// Frames that replace or overlay one another on the same node must agree in size.
TEST_F(SheetFrames, AnimationAndStateFramesShareTheirSize) {
    const struct {
        std::string first;
        std::vector<std::string> others;
    } groups[] = {
        {"steggy.png", {"steggy_die.png"}},
        {"tanksheet_01.png", {"tanksheet_02.png", "tanksheet_03.png", "tanksheet_die.png"}},
        {"tank_eye_01.png", {"tank_eye_02.png", "tank_eye_03.png", "tank_eye_04.png"}},
        {"tank_mouth_01.png", {"tank_mouth_02.png", "tank_mouth_03.png", "tank_mouth_04.png"}},
        {"Explosion_1.png", [] {
             std::vector<std::string> v;
             for (int i = 2; i <= 15; ++i) v.push_back(manifest::format("Explosion_%d.png", i));
             return v;
         }()},
        {"Whirley_01.png", [] {
             std::vector<std::string> v;
             for (int i = 2; i <= 24; ++i) v.push_back(manifest::format("Whirley_%02d.png", i));
             return v;
         }()},
        {"btn_Endless.png", {"btn_stompPuzzle.png", "btn_Foscil.png", "btn_Timetrial.png", "btn_easy.png",
                             "btn_normal.png", "btn_hard.png", "btn_Strategic.png", "btnPanic.png"}},
        {"spark_01.png", {"spark_02.png", "spark_03.png"}},
    };
    for (const auto& g : groups) {
        const engine::Size s = size(g.first);
        EXPECT_GT(s.width, 0) << g.first;
        for (const auto& other : g.others) {
            EXPECT_EQ(size(other).width, s.width) << other << " vs " << g.first;
            EXPECT_EQ(size(other).height, s.height) << other << " vs " << g.first;
        }
    }
    for (const auto& f : manifest::fossilFragments()) {
        const std::string glow = f.substr(0, f.find('.')) + "_blur.png";
        EXPECT_EQ(size(glow).width, size(f).width) << glow;
        EXPECT_EQ(size(glow).height, size(f).height) << glow;
    }
}

// Every row of the manifest's frame tables: the bounds and the outline the layouts put on its frames.
TEST_F(SheetFrames, FramesFitTheLayouts) {
    for (const auto& row : manifest::frameTable()) {
        for (const auto& name : manifest::rowNames(row)) {
            const engine::Size s = size(name);
            SCOPED_TRACE(name + " (" + row.section + "): " + row.why);
            if (s.width <= 0 || s.height <= 0) {
                ADD_FAILURE() << "no sheet holds it";
                continue;
            }
            EXPECT_GE(s.width, row.minW);
            EXPECT_GE(s.height, row.minH);
            if (row.maxW) {
                EXPECT_LE(s.width, row.maxW);
            }
            if (row.maxH) {
                EXPECT_LE(s.height, row.maxH);
            }
            switch (row.shape) {
                case manifest::Shape::Square: EXPECT_EQ(s.width, s.height); break;
                case manifest::Shape::Tall: EXPECT_GT(s.height, s.width); break;
                case manifest::Shape::Wide: EXPECT_GT(s.width, s.height); break;
                case manifest::Shape::Any: break;
            }
        }
    }
}

TEST_F(SheetFrames, FramesFitTheFramesTheySitIn) {
    const engine::Size left = size("leftwall.png"), right = size("rightwall.png");
    EXPECT_EQ(right.width, left.width + 26) << "the right wall hangs 13 pt further out";
    EXPECT_EQ(right.height, left.height);
    EXPECT_GE(4 * left.height, 1666) << "four stacked copies cover the tallest screen";

    const engine::Size icon = size("btn_size.png"), button = size("btn_Endless.png");
    EXPECT_EQ(icon.height, button.height);
    // The pitch starts 3 pt right of the icon and wraps at 0.6 x 375 pt, both in the button's own frame.
    EXPECT_GE(button.width - icon.width, 2 * (3 + 225)) << "the pitch stays on the plate";
    // Scaled 1.15 in a menu 10 pt left of the centre, the button's half-width must not pass 177.5 pt.
    EXPECT_LE(button.width / 2 * 1.15f / 2, 177.5f) << "the button stays on the screen";

    const engine::Size balloon = size("textballoons_02.png");
    for (int i = 1; i <= 6; ++i) {
        const std::string word = manifest::format("tank_sheet_tex_%02d.png", i);
        EXPECT_LE(size(word).width * 1.01f, balloon.width * 0.86f) << word;
        EXPECT_LT(size(word).height, balloon.height * 0.7f) << word;
    }
    // The companion's overlays sit on its face: the eye at 2.35 eye widths and 0.625 of the body's height, the
    // mouth at 1.55 mouth widths and 0.525 of its height, both whole inside the body.
    const engine::Size body = size("tanksheet_01.png"), eye = size("tank_eye_01.png"), mouth = size("tank_mouth_01.png");
    EXPECT_LE(2.35f * eye.width + eye.width / 2, body.width);
    EXPECT_LE(0.625f * body.height + eye.height / 2, body.height);
    EXPECT_LE(1.55f * mouth.width + mouth.width / 2, body.width);
    EXPECT_LT(0.525f * body.height + mouth.height / 2, 0.625f * body.height + eye.height / 2) << "mouth under the eyes";

    // The pause overlay: three short buttons in a row with 1-pt gaps and three long ones stacked, inside the frame.
    const engine::Size popup = size("popup_frame.png");
    EXPECT_LE(3 * size("setting_short_btn.png").width + 4, popup.width);
    EXPECT_LE(size("setting_long_btn.png").width, popup.width);
    EXPECT_LE(3 * size("setting_long_btn.png").height, popup.height);
    EXPECT_LE(size("setting_slider_bar.png").width, popup.width);
    // The results overlay: three short buttons with 10-pt gaps inside the frame.
    EXPECT_LE(3 * size("ending_short_btn.png").width + 40, popup.width);
    // The gallery's bottom row, close + continue + clear at 1.1 with 5-pt gaps, fits 375 pt.
    EXPECT_LE((2 * size("ending_short_btn.png").width + size("ending_long_btn.png").width) * 1.1f + 20, 750);

    const engine::Size holder = size("progress_holder.png"), bar = size("progress_bar.png");
    EXPECT_LT(bar.width, holder.width);
    EXPECT_LT(bar.height, holder.height);
    for (const auto& f : manifest::fossilFragments()) {
        EXPECT_LE(size(f).width, 64) << f << " is drawn at 2x";
        EXPECT_LE(size(f).height, 64) << f << " is drawn at 2x";
    }
}

}  // namespace

namespace {

// Edges a frame may touch, by design: backgrounds and walls that tile or span the screen, strips the board
// stretches, things that stand on or rise from behind the ground, a fuse whose tip is the spark, the shell pieces'
// inner edges where they meet, and the tiny sparkles. Everything else floats and keeps a transparent border.
std::map<std::string, std::string> edgesAllowedToTouch() {
    std::map<std::string, std::string> allowed = {
        {"bg.png", "TBLR"},         {"title_bg_new.png", "TBLR"}, {"leftwall.png", "TBLR"},   {"rightwall.png", "TBLR"},
        {"bottom_wall.png", "TBLR"}, {"title_bottom.png", "BLR"},  {"topFrame.png", "TLR"},    {"rope.png", "LR"},
        {"eggpilesheet.png", "BLR"}, {"foot.png", "TB"},          {"rubber.png", "LR"},       {"arrow_body.png", "B"},
        {"Slingshot.png", "B"},      {"hand_middle.png", "B"},     {"hand_left.png", "B"},     {"hand_right.png", "B"},
        {"steggy.png", "B"},         {"steggy_die.png", "B"},      {"dynamite_01.png", "T"},   {"dynamite_02.png", "T"},
        {"dynamite_03.png", "T"}};
    for (int set = 1; set <= 9; ++set) {
        // Piece 1 is the bottom-right quarter, 2 bottom-left, 3 top-right, 4 top-left (picture y down).
        const char* inner[4] = {"TL", "TR", "BL", "BR"};
        for (int piece = 1; piece <= 4; ++piece) allowed[manifest::format("Egg_crack_%d_%d.png", set, piece)] = inner[piece - 1];
    }
    for (int i = 1; i <= 5; ++i) allowed[manifest::format("crack_star_%02d.png", i)] = "TBLR";
    return allowed;
}

}  // namespace

// A solid part of a picture on its frame's edge is a part cut off: on screen it shows as a straight edge.
TEST_F(SheetFrames, FloatingFramesAreNotCutAtTheirEdges) {
    ASSERT_EQ(problems_, "");
    ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
    std::map<std::string, SDL_Surface*> sheets;
    for (const auto& sheet : manifest::sheetNames()) {
        SDL_Surface* loaded = IMG_Load((manifest::assetRoot() / "images" / (sheet + ".png")).c_str());
        ASSERT_NE(loaded, nullptr) << sheet << ": " << IMG_GetError();
        sheets[sheet] = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(sheets[sheet], nullptr);
    }
    const auto allowed = edgesAllowedToTouch();
    const int solid = 140;  // outline antialiasing stays below this; a cut fill or stroke does not
    for (const auto& f : *frames_) {
        const SDL_Surface* s = sheets[f.sheet];
        const int x0 = static_cast<int>(f.frame.rect.origin.x), y0 = static_cast<int>(f.frame.rect.origin.y);
        const int w = static_cast<int>(f.frame.rect.size.width), h = static_cast<int>(f.frame.rect.size.height);
        const auto alpha = [&](int x, int y) {
            return static_cast<const Uint8*>(s->pixels)[(y0 + y) * s->pitch + (x0 + x) * 4 + 3];
        };
        int top = 0, bottom = 0, left = 0, right = 0;
        for (int x = 0; x < w; ++x) {
            top = std::max<int>(top, alpha(x, 0));
            bottom = std::max<int>(bottom, alpha(x, h - 1));
        }
        for (int y = 0; y < h; ++y) {
            left = std::max<int>(left, alpha(0, y));
            right = std::max<int>(right, alpha(w - 1, y));
        }
        const auto it = allowed.find(f.frame.name);
        const std::string free = it == allowed.end() ? "" : it->second;
        const std::pair<char, int> edges[] = {{'T', top}, {'B', bottom}, {'L', left}, {'R', right}};
        for (const auto& [edge, value] : edges) {
            if (free.find(edge) == std::string::npos) {
                EXPECT_LT(value, solid) << f.frame.name << " is cut at edge " << edge;
            }
        }
    }
    for (auto& [name, surface] : sheets) SDL_FreeSurface(surface);
    IMG_Quit();
}
