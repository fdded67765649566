// The committed stage maps of the stomp puzzle and the fossil challenge, and the gallery strip, as the boards
// read them: every egg on a cell of the stage grid inside the play field, the wall above the danger line, every
// breakable egg within a shot's reach, captions matching the game's tables, fossil anchors under their fragments.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "StageSupport.h"
#include "state/GameManager.h"

namespace {

using stagetest::LoadedStage;
using stagetest::PlacedEgg;

// The upper edge of the rope on a 16:9 screen with the smallest banner: the ad height (50 x 1.1 x 1.3) plus a
// fifth of the screen, plus half the rope picture.
float dangerLine() { return 50.f * 1.1f * 1.3f + 667.f * 0.2f + stagetest::frameSize("rope.png").height * 0.5f; }

std::string stageName(const char* prefix, int stage) {
    char name[64];
    std::snprintf(name, sizeof name, "%sstage_%02d.tmx", prefix, stage);
    return name;
}

std::string stringProperty(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? "" : it->second.asString();
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

bool knownStageCode(const std::string& code) { return code == "red" || ballKindForStageCode(code) != BallKind::Red; }

// What every stage map must hold for a board to play it: eggs on distinct cells of its grid inside the play
// field, rows alternating their shift, the whole wall above the danger line, and no breakable egg out of reach.
void expectPlayableWall(const LoadedStage& stage) {
    ASSERT_FALSE(stage.eggs.empty());
    const stagetest::Cells cells = stagetest::stageCells();
    const int columns = static_cast<int>(stage.map->getMapSize().width);
    const stagetest::Packing packing(stage.eggs);
    int bottomRow = 1000;
    std::set<std::pair<int, int>> taken;
    for (const PlacedEgg& e : stage.eggs) {
        SCOPED_TRACE(e.picture + " at " + std::to_string(e.column) + "," + std::to_string(e.row));
        EXPECT_NEAR(e.centre.x, e.snapX, 0.05f) << "the egg stands off its column's centre";
        EXPECT_NEAR(e.centre.y, static_cast<float>(e.row) * cells.height, 0.05f) << "the egg stands off its row";
        EXPECT_GE(e.column, 0);
        EXPECT_LT(e.column, packing.cellsInRow(e.row, columns)) << "beyond the last cell of its row";
        EXPECT_GE(e.snapX - cells.width * 0.5f, stage.leftEdge - 0.01f);
        EXPECT_LE(e.snapX, stage.rightEdge);
        EXPECT_EQ(e.offset, packing.offsetRow(e.row)) << "neighbouring rows must alternate their shift";
        EXPECT_TRUE(taken.insert({e.column, e.row}).second) << "two eggs share a cell";
        EXPECT_GT(e.centre.y - stagetest::frameSize(e.picture).height * 1.15f * 0.5f, dangerLine())
            << "the wall starts on the danger line";
        bottomRow = std::min(bottomRow, e.row);
    }
    for (const PlacedEgg* e : stagetest::unreachableEggs(packing, columns, bottomRow))
        ADD_FAILURE() << "no shot can reach the " << e->picture << " at " << e->column << "," << e->row;
}

struct PuzzleSet {
    EndlessMode difficulty;
    const char* prefix;
    int stages;
};
const PuzzleSet kPuzzleSets[] = {
    {EndlessMode::Easy, "easy_", 30}, {EndlessMode::Normal, "normal_", 21}, {EndlessMode::Hard, "hard_", 12}};

TEST(PuzzleStageMaps, EveryStagePicturesItsCaptionOnAPlayableWall) {
    int maps = 0;
    for (const PuzzleSet& set : kPuzzleSets) {
        GameManager::getInstance()->setCurrentDifficulty(set.difficulty);
        for (int s = 1; s <= set.stages; ++s) {
            const std::string name = stageName(set.prefix, s);
            SCOPED_TRACE(name);
            const LoadedStage stage = stagetest::loadStage(stagetest::assetPath("data/" + name));
            ASSERT_TRUE(stage.map) << stage.error;
            ++maps;
            const std::string caption = stringProperty(stage.map->getProperties(), "caption");
            EXPECT_EQ(GameManager::getInstance()->getTextByLevel(s), "Round: " + std::to_string(s) + "\n" + caption);
            ASSERT_TRUE(stage.top.count("y")) << "the Top object needs its \"y\"";
            for (const std::string& code : split(stringProperty(stage.top, "holder")))
                EXPECT_TRUE(knownStageCode(code)) << "holder code \"" << code << "\" would deal red";
            EXPECT_GE(stage.top.count("stepFall") ? stage.top.at("stepFall").asInt() : 0, 3)
                << "Mama stomps no more often than every third shot";
            bool breakable = false;
            int topRow = 0;
            for (const PlacedEgg& e : stage.eggs) topRow = std::max(topRow, e.row);
            for (const PlacedEgg& e : stage.eggs) {
                EXPECT_NE(e.kind, BallKind::Fossil) << "no fossil egg in a puzzle stage";
                EXPECT_EQ(ballPictureForKind(e.kind), e.picture) << "a tile names a picture no egg has";
                breakable = breakable || e.kind <= BallKind::Rainbow;
                // A stone in the top row could never fall: it hangs from breakable eggs or from other stones.
                if (e.kind == BallKind::Stone) {
                    EXPECT_LT(e.row, topRow) << "a stone in the top row";
                }
            }
            EXPECT_TRUE(breakable) << "the colour pool would be empty";
            expectPlayableWall(stage);
        }
    }
    EXPECT_EQ(maps, 63);
}

// The stage's centre of the fragment as the fossil board puts it: at the object's (x + w / 2, y + 3 h / 2 - 18.5),
// w x h the fragment's box at scale 2.
engine::Vec2 fragmentCentre(const engine::ValueMap& object, const std::string& picture) {
    const engine::Size box = stagetest::frameSize(picture) * 2.f;
    return engine::Vec2(object.at("x").asFloat() + box.width * 0.5f, object.at("y").asFloat() + box.height * 1.5f - 18.5f);
}

TEST(FossilStageMaps, EveryStageBuriesItsFragmentOnAFossilEgg) {
    GameManager* game = GameManager::getInstance();
    const stagetest::Cells cells = stagetest::stageCells();
    for (int s = 1; s <= 45; ++s) {
        char name[64];
        std::snprintf(name, sizeof name, "data/Fossil/Fosil_stage_%02d.tmx", s);
        SCOPED_TRACE(name);
        const LoadedStage stage = stagetest::loadStage(stagetest::assetPath(name));
        ASSERT_TRUE(stage.map) << stage.error;
        EXPECT_EQ(game->getFossilTextByLevel(s), stringProperty(stage.map->getProperties(), "caption"));

        const std::vector<std::string> balls = split(stringProperty(stage.top, "balls"));
        ASSERT_FALSE(balls.empty()) << "the eggs draw their kinds from \"balls\"";
        for (const std::string& k : balls) {
            const int kind = std::atoi(k.c_str());
            EXPECT_TRUE(std::to_string(kind) == k && kind >= 0 && kind <= BallKind::Rainbow) << "kind \"" << k << "\"";
        }
        for (const std::string& code : split(stringProperty(stage.top, "holder")))
            EXPECT_TRUE(knownStageCode(code)) << "holder code \"" << code << "\" would deal red";

        // The fragment: the first object of "Fossil", its gid read as it stands, the piece of this stage.
        const engine::TMXObjectGroup* fossil = stage.map->getObjectGroup("Fossil");
        ASSERT_TRUE(fossil && !fossil->getObjects().empty());
        const engine::ValueMap& fragment = fossil->getObjects().front().asValueMap();
        const uint32_t gid = static_cast<uint32_t>(std::strtoul(fragment.at("gid").asString().c_str(), nullptr, 10));
        const std::string picture = stringProperty(stage.map->getPropertiesForGID(gid), "fileName");
        char expected[32];
        std::snprintf(expected, sizeof expected, "fossil_%02d_%d.png", (s - 1) / 3 + 1, (s - 1) % 3 + 1);
        EXPECT_EQ(picture, expected);
        ASSERT_GT(stagetest::frameSize(picture).width, 0.f) << picture << " is in no sheet";

        int anchors = 0;
        const stagetest::Packing packing(stage.eggs);
        for (const PlacedEgg& e : stage.eggs) {
            if (!e.anchor) continue;
            ++anchors;
            EXPECT_EQ(e.kind, BallKind::Fossil) << "the anchor is a fossil egg, which no match breaks";
            // The fragment follows the anchor from where both were placed, moved by the anchor's snap.
            const engine::Vec2 centre = fragmentCentre(fragment, picture) + engine::Vec2(e.snapX - e.centre.x, 0.f);
            EXPECT_LT(centre.distance(engine::Vec2(e.snapX, e.centre.y)), cells.width * 0.25f)
                << "the fragment is not over its anchor";
            int held = 0;
            for (auto cell : packing.around(e.column, e.row)) held += packing.byCell.count(cell) ? 1 : 0;
            EXPECT_GE(held, 2) << "an anchor hanging by less than two eggs falls at the first landing";
        }
        EXPECT_EQ(anchors, 1);
        expectPlayableWall(stage);
    }
}

TEST(FossilGalleryMap, HoldsThe45FragmentsInStageOrderAcrossTheStrip) {
    const auto map = engine::TmxMapInfo::create(stagetest::assetPath("data/Fossil/Fossil_select.tmx"), 2.f);
    ASSERT_TRUE(map);
    const engine::TMXObjectGroup* group = map->getObjectGroup("Fossil");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->getObjects().size(), 45u);
    const float stripHeight = stagetest::frameSize("popup_frame.png").height * 1.75f;
    const float stripWidth = map->getMapSizeInPoints().width;
    float lastX = -1.f;
    for (size_t i = 0; i < 45; ++i) {
        const engine::ValueMap& o = group->getObjects()[i].asValueMap();
        const uint32_t gid = static_cast<uint32_t>(std::strtoul(o.at("gid").asString().c_str(), nullptr, 10));
        const std::string picture = stringProperty(map->getPropertiesForGID(gid), "fileName");
        char expected[32];
        std::snprintf(expected, sizeof expected, "fossil_%02zu_%zu.png", i / 3 + 1, i % 3 + 1);
        SCOPED_TRACE(expected);
        EXPECT_EQ(picture, expected);
        EXPECT_GT(stagetest::frameSize(picture.substr(0, picture.find('.')) + "_blur.png").width, 0.f) << "no glow";
        // The gallery centres a fragment at (x + w / 2, y - 120 + 3 h / 2), w x h its box at scale 2.
        const engine::Size box = stagetest::frameSize(picture) * 2.f;
        const float x = o.at("x").asFloat() + box.width * 0.5f, y = o.at("y").asFloat() - 120.f + box.height * 1.5f;
        EXPECT_GT(x, lastX) << "fragments run left to right in stage order";
        EXPECT_GE(x - box.width * 0.5f, 0.f);
        EXPECT_LE(x + box.width * 0.5f, stripWidth);
        EXPECT_GE(y - box.height * 0.5f, 0.f);
        EXPECT_LE(y + box.height * 0.5f, stripHeight);
        lastX = x;
    }
}

}  // namespace
