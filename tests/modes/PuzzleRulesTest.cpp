/*
 * Checks the rules of the puzzle mode without playing a game: small inputs go into the rule
 * objects and the returned values are compared. The first half covers level files, columns, egg
 * supply, stomps and the end of a stage, mostly through tables of cases. The second half turns a
 * StageSketch into map text, parses that into a TmxMapInfo, reads it into a PuzzleStage and, for
 * the layout tests, hands the stage and its measures to StageLayout::place.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "engine/TmxMapInfo.h"
#include "modes/PuzzleRules.h"
#include "modes/PuzzleStage.h"
#include "modes/support/StageMaps.h"
#include "support/BoardFixture.h"

namespace {

// Levels count from 1, so the expected number is (level - 1) % count + 1: with 30 easy stages,
// level 30 stays 30, while 31 and 61 both give 1.
TEST(PuzzleRules, LevelsBeyondTheLastStageReplayFromTheFirst) {
    struct Case {
        EndlessMode difficulty;
        int level;
        const char* file;
    };
    const Case cases[] = {
        {EndlessMode::Easy, 1, "easy_stage_01.tmx"},     {EndlessMode::Easy, 30, "easy_stage_30.tmx"},
        {EndlessMode::Easy, 31, "easy_stage_01.tmx"},    {EndlessMode::Easy, 61, "easy_stage_01.tmx"},
        {EndlessMode::Normal, 21, "normal_stage_21.tmx"}, {EndlessMode::Normal, 22, "normal_stage_01.tmx"},
        {EndlessMode::Hard, 12, "hard_stage_12.tmx"},     {EndlessMode::Hard, 13, "hard_stage_01.tmx"},
        {static_cast<EndlessMode>(7), 3, "easy_stage_03.tmx"},  // any other difficulty plays the easy files
    };
    // Indexed by the numeric value of the difficulty, so the counts must stand in the order of the
    // enum. The range check below keeps the cast value 7 from reading past the array.
    const int stages[] = {30, 21, 12};
    for (const Case& c : cases) {
        const int d = static_cast<int>(c.difficulty);
        const int count = d >= 0 && d < 3 ? stages[d] : 30;
        EXPECT_EQ(PuzzleRules::stageFileName(c.difficulty, c.level, count), c.file) << "level " << c.level;
    }
}

// Columns count from the field's left edge; a landing against eggs reaches column 9 (8 on an offset row), the
// ceiling and re-indexing 10 (9).
TEST(PuzzleRules, ColumnLimitsOfAStageBoard) {
    GridGeometry g;
    g.eggWidth = 37.f;
    g.rowPitch = 37.f;
    // This is the centre of column 0: the field's edge at 2.5 plus half of a 37-point egg. The x
    // values below start from the edge instead, so 0.99 cells is still column 0 and 1.01 is column
    // 1.
    g.left = 2.5f + 18.5f;
    struct Case {
        float cellsFromEdge;
        bool offset;
        int landing, index;
    };
    // A position past the end is held at the limit: 12 cells gives 9 for a landing and 10 for the
    // index. Left of the edge, -0.5 gives column 0.
    const Case cases[] = {
        {0.99f, false, 0, 0}, {1.01f, false, 1, 1}, {9.5f, false, 9, 9}, {10.5f, false, 9, 10},
        {12.f, false, 9, 10}, {8.5f, true, 8, 8},   {9.5f, true, 8, 9},   {11.f, true, 8, 9}, {-0.5f, false, 0, 0},
    };
    for (const Case& c : cases) {
        // An offset row starts 18 points further right, half a cell without its fraction. The
        // shift goes into x and into the call alike, so cellsFromEdge counts from the row's own
        // start.
        const float addition = c.offset ? 18.f : 0.f;
        const float x = 2.5f + addition + c.cellsFromEdge * g.eggWidth;
        EXPECT_EQ(g.columnOf(x, addition, PuzzleRules::landingColumns()), c.landing) << c.cellsFromEdge;
        EXPECT_EQ(g.columnOf(x, addition, PuzzleRules::indexColumns()), c.index) << c.cellsFromEdge;
    }
}

TEST(PuzzleRules, CellIsTheScaledEggNarrowedAndFlattened) {
    const engine::Size cell = PuzzleRules::cellSize({34.f, 36.f});
    EXPECT_FLOAT_EQ(cell.width, 34.f * 1.15f * 0.95f);
    EXPECT_FLOAT_EQ(cell.height, 36.f * 1.15f * 0.91f);
}

// The holder's eggs come first, in order, then the pool; the pool is the board's kinds without stones.
TEST(PuzzleRules, BulletQueueThenColourPool) {
    BulletSupply supply;
    supply.setQueue(PuzzleStage::parseHolder("red,blue,stone"));
    // The second Green adds no entry. The order of the pool matters, because a draw is turned into
    // an index into it.
    supply.rebuildPool({BallKind::Stone, BallKind::Green, BallKind::Yellow, BallKind::Green, BallKind::Fossil,
                        BallKind::Rainbow});
    EXPECT_EQ(supply.pool(), (std::vector<BallColor>{BallKind::Green, BallKind::Yellow, BallKind::Rainbow}));
    // Scripted numbers replace chance, and the size of the deque shows whether a draw was made.
    // They may exceed the pool: 4 with three kinds picks index 1, Yellow.
    std::deque<int> draws{4, 0, 2};
    auto draw = [&draws] {
        const int r = draws.front();
        draws.pop_front();
        return r;
    };
    EXPECT_EQ(supply.first(draw), BallKind::Red);   // the egg in the slingshot
    EXPECT_EQ(supply.first(draw), BallKind::Blue);  // the first next egg
    EXPECT_EQ(supply.next(draw), BallKind::Stone);
    EXPECT_EQ(draws.size(), 3u) << "no draw while the queue lasts";
    EXPECT_EQ(supply.next(draw), BallKind::Yellow);   // 4 % 3
    EXPECT_EQ(supply.next(draw), BallKind::Green);    // 0 % 3
    EXPECT_EQ(supply.next(draw), BallKind::Rainbow);  // 2 % 3
}

TEST(PuzzleRules, HolderCodesAreExactAndUnknownOnesDealRed) {
    EXPECT_EQ(PuzzleStage::parseHolder("purple"), std::vector<BallColor>{BallKind::Red});
    // An unknown code still takes its place in the queue, as Red. Case counts, so "Blue" is
    // unknown, and the comma at the end adds no fifth egg.
    EXPECT_EQ(PuzzleStage::parseHolder("Blue,star,glass,orange_solid,"),
              (std::vector<BallColor>{BallKind::Red, BallKind::Star, BallKind::Glass, BallKind::OrangeSolid}));
    EXPECT_TRUE(PuzzleStage::parseHolder("").empty());
}

TEST(PuzzleRules, AnEmptyPoolDealsNothingInPlayButRedEggsAtTheStart) {
    auto never = []() -> int {
        ADD_FAILURE() << "no draw from an empty pool";
        return 0;
    };
    BulletSupply empty;
    // Without queue or pool, first falls back to Red, while next returns an empty optional that
    // its caller has to check.
    EXPECT_EQ(empty.first(never), BallKind::Red);
    EXPECT_EQ(empty.first(never), BallKind::Red);
    EXPECT_FALSE(empty.next(never).has_value());

    BulletSupply queued;  // a board of stones with a designed queue: the first eggs come from the queue
    queued.setQueue({BallKind::Blue, BallKind::Stone, BallKind::Pink});
    queued.rebuildPool({BallKind::Stone});
    EXPECT_EQ(queued.first(never), BallKind::Blue);
    // Stone and Pink are still queued here, yet next returns nothing: the empty pool decides
    // before the queue is looked at.
    EXPECT_FALSE(queued.next(never).has_value()) << "nothing is dealt while the board holds nothing to match";
}

struct StompCase {
    int interval;
    // After each shot: meter percent, shaking starts, stomp.
    std::vector<std::tuple<float, bool, bool>> shots;
};

// The meter is the number of shots since the last stomp × 100 / (interval - 1), so interval 5
// shows 25, 50, 75, 100, and the fifth shot stomps and empties it. Shaking starts on the shot
// before the stomp. Interval 1 has no such shot and stomps without shaking; interval 0 gives
// neither meter nor stomp.
TEST(PuzzleRules, StompEveryNthShotWithTheMeterFillingTowardsIt) {
    const StompCase cases[] = {
        {5,
         {{25.f, false, false}, {50.f, false, false}, {75.f, false, false}, {100.f, true, false}, {0.f, false, true},
          {25.f, false, false}}},
        {2, {{100.f, true, false}, {0.f, false, true}, {100.f, true, false}, {0.f, false, true}}},
        {1, {{0.f, false, true}, {0.f, false, true}, {0.f, false, true}}},
        {0, {{0.f, false, false}, {0.f, false, false}, {0.f, false, false}, {0.f, false, false}}},
        {3, {{50.f, false, false}, {100.f, true, false}, {0.f, false, true}}},
    };
    for (const StompCase& c : cases) {
        StompSchedule schedule(c.interval);
        int n = 0;
        for (const auto& [meter, shaking, stomp] : c.shots) {
            SCOPED_TRACE(testing::Message() << "interval " << c.interval << ", shot " << ++n);
            const StompSchedule::Shot shot = schedule.countShot();
            EXPECT_FLOAT_EQ(shot.meter, meter);
            EXPECT_EQ(shot.startShaking, shaking);
            EXPECT_EQ(shot.stomp, stomp);
        }
    }
    EXPECT_FLOAT_EQ(StompSchedule(4).meterFor(1), 100.f / 3.f) << "the meter divides as a float";
    EXPECT_FLOAT_EQ(StompSchedule(-3).meterFor(2), 0.f);
}

// The first end is final: a second call to end returns false and leaves the stored result alone,
// and enableInput can no longer open the board to touches.
TEST(PuzzleRules, AStageEndsOnceAndTakesNoTouchAfterwards) {
    StagePlay play;
    EXPECT_FALSE(play.acceptsInput()) << "no touch before the intro ends";
    play.enableInput();
    EXPECT_TRUE(play.acceptsInput());
    EXPECT_TRUE(play.end(StagePlay::End::Cleared));
    EXPECT_FALSE(play.end(StagePlay::End::Lost)) << "a cleared stage is never lost as well";
    EXPECT_EQ(play.ended(), StagePlay::End::Cleared);
    play.enableInput();  // a stomp's movement ending after the clear
    EXPECT_FALSE(play.acceptsInput());
}

TEST(PuzzleRules, AStoneStartsNoGroupAndTheTopRowHoldsTheWall) {
    auto rules = std::make_unique<PuzzleBoardRules>();
    // The fixture takes over the rules, so the plain pointer has to be taken before the move
    // empties the unique_ptr.
    PuzzleBoardRules* puzzle = rules.get();
    puzzle->setTopRow(21);
    BoardFixture board(21, {"N N N r r . . . .", " . . . r"}, std::move(rules));
    PlainEgg* stone = board.at(1, 21);
    // This stone has stones on both sides and still gives an empty cluster. The red egg in column
    // 3 gives 3: itself, column 4 and the egg in the offset row below.
    EXPECT_TRUE(board.core().getListCluster(*stone, true, true).empty());
    EXPECT_EQ(board.core().getListCluster(*board.at(3, 21), true, true).size(), 3u);
    EXPECT_TRUE(board.core().getListFloatingBalls().empty());
    puzzle->setTopRow(22);  // nothing reaches the top row any more: everything falls
    EXPECT_EQ(board.core().getListFloatingBalls().size(), 6u);
    for (BallColor kind : {BallKind::Stone, BallKind::Fossil, BallKind::Dynamite, BallKind::Blocker}) {
        EXPECT_FALSE(puzzle->formsGroup(kind)) << kind;
    }
    EXPECT_TRUE(puzzle->formsGroup(BallKind::Rainbow));
    EXPECT_FALSE(puzzle->comboArmsDynamite());
    EXPECT_FLOAT_EQ(puzzle->comboWindow(), 2.5f);
}

// --- Stage files ----------------------------------------------------------------------------------------

std::unique_ptr<engine::TmxMapInfo> parse(const StageSketch& sketch) {
    std::string error;
    auto map = engine::TmxMapInfo::createWithXML(stageTmx(sketch), stageTilesetFolder(), 2.f, &error);
    // Prints the parser's own message on failure. An ASSERT cannot be used here, since it returns
    // without a value and the function has to return the map.
    EXPECT_NE(map, nullptr) << error;
    return map;
}

TEST(PuzzleStage, ReadsTheTopSettingsAndTheEggsOfTheBallsGroup) {
    StageSketch sketch;
    // "?" and "0" are tiles that give no egg, which leaves r, N and T as eggs 0, 1 and 2. The
    // leading space makes the second row the offset one.
    sketch.rows = {"r N . ?", " 0 T"};
    sketch.holder = "red,blue,stone";
    sketch.stepFall = 5;
    auto map = parse(sketch);
    const PuzzleStage stage = PuzzleStage::fromMap(*map);
    EXPECT_FLOAT_EQ(stage.mapSize.width, 370.f);
    EXPECT_EQ(stage.top.stepFall, 5);
    EXPECT_EQ(stage.top.holder, (std::vector<BallColor>{BallKind::Red, BallKind::Blue, BallKind::Stone}));
    ASSERT_EQ(stage.eggs.size(), 3u) << "gid 0 and a tile without fileName are skipped";
    EXPECT_EQ(stage.eggs[0].picture, "ball_red.png");
    EXPECT_EQ(stage.eggs[1].kind, BallKind::Stone);
    EXPECT_FALSE(stage.eggs[1].offsetRow);
    EXPECT_EQ(stage.eggs[2].kind, BallKind::Star);
    EXPECT_TRUE(stage.eggs[2].offsetRow);
}

TEST(PuzzleStage, FlipBitsAreMaskedAndGidsAreDecimalText) {
    // The top three bits of a TMX gid are flip flags. 2147483650 is 2^31 + 2, more than a signed
    // 32-bit integer holds, so the text has to be read as unsigned. In 3758096401 the flags make
    // up 3758096384, which leaves 17.
    EXPECT_EQ(PuzzleStage::tileId("2147483650"), 2u);  // horizontally flipped gid 2
    EXPECT_EQ(PuzzleStage::tileId("3758096401"), 17u);  // all three flips on gid 17
    EXPECT_EQ(PuzzleStage::tileId("17"), 17u);
    EXPECT_EQ(PuzzleStage::tileId("0x11"), 0u);
    EXPECT_EQ(PuzzleStage::tileId("stone"), 0u);
    StageSketch sketch;
    sketch.rows = {"r b"};
    sketch.flipped = true;
    // The parsed map is destroyed at the end of this statement, so the stage must not depend on it
    // afterwards.
    const PuzzleStage stage = PuzzleStage::fromMap(*parse(sketch));
    ASSERT_EQ(stage.eggs.size(), 2u);
    EXPECT_EQ(stage.eggs[1].picture, "ball_blue.png");
}

TEST(PuzzleStage, MissingGroupsAndSettingsKeepTheDefaults) {
    const std::string xml =
        "<map version=\"1.8\" orientation=\"orthogonal\" width=\"10\" height=\"18\" tilewidth=\"74\" "
        "tileheight=\"74\"/>";
    auto map = engine::TmxMapInfo::createWithXML(xml, "", 2.f);
    ASSERT_NE(map, nullptr);
    const PuzzleStage stage = PuzzleStage::fromMap(*map);
    EXPECT_TRUE(stage.eggs.empty());
    EXPECT_EQ(stage.top.stepFall, 0);
    EXPECT_TRUE(stage.top.holder.empty());
}

TEST(PuzzleStage, EggsSnapToTheirColumnsInTheNarrowedField) {
    StageSketch sketch;
    sketch.rows = {"r . . . . . . . . b", " g . . . . . . . y"};
    sketch.topRow = 16;
    const PuzzleStage stage = PuzzleStage::fromMap(*parse(sketch));
    struct Screen {
        float deviceScale;
        float lift;
    };
    // The lift is the height beyond 667 points: 812.5 - 667 = 145.5. The scale of 0.9 goes with a
    // lift of 0, so eggs are not moved down on a shorter screen.
    for (const Screen& screen : {Screen{1.f, 0.f}, Screen{812.5f / 667.f, 145.5f}, Screen{0.9f, 0.f}}) {
        SCOPED_TRACE(testing::Message() << "device scale " << screen.deviceScale);
        StageLayout::Measures m;
        m.cell = sketch.cell;
        m.eggHeight = 32.f * 1.15f;
        m.deviceScale = screen.deviceScale;
        // Nudge the eggs off their centres: the column still comes from where they stand.
        PuzzleStage nudged = stage;
        // Seven points is less than half a cell, so the columns must not change. The expected x
        // values are built from the column alone, which means the nudge is lost in the snapping.
        for (StageEgg& egg : nudged.eggs) egg.corner.x += 7.f;
        const StageLayout layout = StageLayout::place(nudged, m);
        EXPECT_FLOAT_EQ(layout.leftEdge, 2.5f);
        EXPECT_FLOAT_EQ(layout.rightEdge, 372.5f);
        ASSERT_EQ(layout.eggs.size(), 4u);
        const int columns[] = {0, 9, 0, 8};
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(layout.eggs[i].column, columns[i]) << i;
        EXPECT_FLOAT_EQ(layout.eggs[0].position.x, 2.5f + 0.5f * m.cell.width);
        EXPECT_FLOAT_EQ(layout.eggs[2].addition, 17.f) << "the offset is the cell width in whole pixels, halved";
        EXPECT_FLOAT_EQ(layout.eggs[3].position.x, 2.5f + 17.f + 8.5f * m.cell.width);
        EXPECT_NEAR(layout.eggs[0].position.y, 16.f * m.cell.height + screen.lift, 0.01f);
        // On a tall screen the rows are counted from where the eggs stand, higher up.
        const int lifted = roundHalfAway((16.f * m.cell.height + screen.lift) / m.cell.height);
        // A row is the height divided by the cell height, rounded: 16 without a lift, more with
        // one.
        EXPECT_EQ(layout.eggs[0].row, lifted);
        EXPECT_EQ(layout.topRow, lifted);
        EXPECT_NEAR(layout.topEdge, layout.eggs[0].position.y + 0.5f * m.eggHeight, 0.01f);
        EXPECT_FLOAT_EQ(layout.ceilingAddition, 0.f);
    }
}

TEST(PuzzleStage, TheHighestEggGivesTheCeilingAndItsOffset) {
    StageSketch sketch;
    sketch.rows = {" . . b", "r r"};
    sketch.topRow = 15;
    StageLayout::Measures m;
    m.cell = sketch.cell;
    m.eggHeight = 36.8f;
    const StageLayout layout = StageLayout::place(PuzzleStage::fromMap(*parse(sketch)), m);
    // The upper line alone decides the ceiling's row and offset, although the line below it is not
    // shifted.
    EXPECT_EQ(layout.topRow, 15);
    EXPECT_FLOAT_EQ(layout.ceilingAddition, 17.f);
    // A stage without eggs keeps the top's own offset: a whole cell in points over the content scale.
    StageSketch bare;
    bare.topAddition = true;
    const StageLayout empty = StageLayout::place(PuzzleStage::fromMap(*parse(bare)), m);
    EXPECT_FLOAT_EQ(empty.ceilingAddition, m.cell.width / 2.f);
    EXPECT_FLOAT_EQ(empty.topEdge, 0.f);
}

}  // namespace
