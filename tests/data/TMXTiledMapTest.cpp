/*
 * Checks how a map node built from a TMX file places itself, its tile layers and its game children
 * in the scene. The fixture installs an image decoder that reports sizes without pixels, and
 * drawScene() visits the scene with a recording renderer, whose calls are compared with corners
 * worked out by hand. The decoder is engine-wide state, so it has to be in place before a map is
 * created and taken out afterwards. Failed loads are judged by the null result and the captured
 * log lines.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/Sprite.h"
#include "engine/TMXTiledMap.h"
#include "resources/ImageDecoder.h"
#include "support/HeadlessTestBase.h"
#include "support/RecordingRenderer.h"

using engine::TMXTiledMap;
using engine::Vec2;

namespace {

class TMXTiledMapTest : public test::HeadlessTestBase {
protected:
    void SetUp() override {
        HeadlessTestBase::SetUp();
        // Size-only pictures for the two tileset sheets of the fixtures; every other file is missing.
        engine::setImageDecoder([](const std::string& path, int& width, int& height) {
            // The returned pixel pointer is null for every path, so the width and height written
            // here are what marks a picture as present; an unmatched path leaves both untouched.
            if (path.ends_with("/tiles.png")) width = 64, height = 16;
            if (path.ends_with("/extra.png")) width = 32, height = 16;
            return std::shared_ptr<engine::TexturePixels>();
        });
    }
    void TearDown() override {
        // Without this the size-only decoder would stay installed for whatever test runs next in
        // the process.
        engine::setImageDecoder(nullptr);
        HeadlessTestBase::TearDown();
    }

    std::vector<test::RecordingRenderer::Call> drawScene() {
        test::RecordingRenderer renderer;
        scene()->visit(renderer, engine::AffineTransform::identity());
        return renderer.calls;
    }
};

TEST_F(TMXTiledMapTest, StageMapGivesSizesGroupsAndTileProperties) {
    datatest::LogCapture capture;
    TMXTiledMap* map = TMXTiledMap::create(datatest::fixturePath("stage_risk.tmx"));
    ASSERT_TRUE(map);
    scene()->addChild(map, 0);
    EXPECT_EQ(map->getMapSize(), engine::Size(10, 18));
    EXPECT_EQ(map->getTileSize(), engine::Size(74, 74));  // file pixels
    EXPECT_EQ(map->getContentSize(), engine::Size(370, 666));  // the director's content scale factor is 2
    EXPECT_EQ(map->getObjectGroup("Fossil"), nullptr);
    ASSERT_TRUE(map->getObjectGroup("Balls"));
    const engine::ValueMap& egg = map->getObjectGroup("Balls")->getObjects().at(0).asValueMap();
    EXPECT_EQ(valueAt(egg, "gid"), engine::Value("2147483650"));
    EXPECT_EQ(valueAt(egg, "y"), engine::Value(481.0));
    EXPECT_EQ(valueAt(map->getPropertiesForGID(2), "fileName"), engine::Value("ball_red.png"));
    EXPECT_EQ(map->getChildrenCount(), 0u);  // no tile layers, so no sheet picture is even looked for
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(TMXTiledMapTest, TileLayersDrawBehindTheGameChildrenWithFlips) {
    TMXTiledMap* map = TMXTiledMap::create(datatest::fixturePath("tiled/layers_xml.tmx"), 2.f);
    ASSERT_TRUE(map);
    scene()->addChild(map);
    engine::Sprite* egg = engine::Sprite::create();
    // The empty sprite is made to draw its colour, which gives the one "solid" call that marks
    // where the map's children come in the draw order.
    egg->setDrawsColorWhenEmpty(true);
    egg->setContentSize(engine::Size(4, 4));
    map->addChild(egg, 0);

    engine::TMXLayer* layer = map->getLayer("ground");
    ASSERT_TRUE(layer);
    EXPECT_LT(layer->getLocalZOrder(), 0);
    EXPECT_EQ(map->getLayer("missing"), nullptr);
    EXPECT_EQ(layer->getLayerSize(), engine::Size(4, 3));
    EXPECT_EQ(layer->getTileGIDAt(0, 2), 2147483650u);
    EXPECT_EQ(layer->getTileGIDAt(9, 9), 0u);
    EXPECT_EQ(layer->getDrawnTileCount(), 9u);  // 12 cells, 3 empty

    auto calls = drawScene();
    ASSERT_EQ(calls.size(), 10u);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(calls[i].kind, "quad") << i;
    EXPECT_EQ(calls[9].kind, "solid");  // the game's child comes after every tile

    // Map height 3 × 16 / 2 = 24 points; the top-left tile covers x 0..8, y 16..24.
    EXPECT_TRUE(calls[0].texturePath.ends_with("tiled/tiles.png"));
    // Corner 0 is the picture's bottom-left and corner 2 its top-right, with y pointing up, so row
    // 0 of the file is the highest row.
    EXPECT_EQ(calls[0].corners[0], Vec2(0, 16));
    EXPECT_EQ(calls[0].corners[2], Vec2(8, 24));
    const auto& quads = layer->getTileQuads();
    EXPECT_EQ(quads[0].textureRect, engine::Rect(0, 0, 16, 16));
    // Row 1: gid 5 and 6 come from the external tileset's own sheet.
    EXPECT_TRUE(calls[4].texturePath.ends_with("tiled/extra.png"));
    // Quads skip empty cells, so the index is not the cell number: row 0 fills quads 0 to 3, row 1
    // starts with an empty cell and fills 4 to 6, which makes gid 6 quad 5.
    EXPECT_EQ(quads[5].textureRect, engine::Rect(16, 0, 16, 16));
    // Bottom-left tile, gid 2 flipped horizontally: the picture's left edge lands on the cell's right edge.
    const auto& flipped = quads[7];
    EXPECT_EQ(flipped.row, 2);
    EXPECT_EQ(flipped.column, 0);
    EXPECT_EQ(flipped.textureRect, engine::Rect(16, 0, 16, 16));
    // Unflipped, the corners would run (0, 0), (8, 0), (8, 8), (0, 8); the flip swaps the x values
    // and leaves textureRect as it is.
    EXPECT_EQ(flipped.corners[0], Vec2(8, 0));
    EXPECT_EQ(flipped.corners[1], Vec2(0, 0));
    EXPECT_EQ(flipped.corners[2], Vec2(0, 8));
    EXPECT_EQ(flipped.corners[3], Vec2(8, 8));

    // Moving the map moves its tiles.
    map->setPosition(100, 50);
    calls = drawScene();
    EXPECT_EQ(calls[0].corners[0], Vec2(100, 66));
}

TEST_F(TMXTiledMapTest, MissingOrBrokenMapsGiveNullAndOneLogLine) {
    datatest::TempDir dir;
    const std::string broken = dir.write("broken.tmx", "<map width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
                                                       "<layer name=\"l\"><data encoding=\"csv\">1,2</data></layer>");
    for (const std::string& file : {std::string("Fossil/Fosil_stage_77.tmx"), broken}) {
        SCOPED_TRACE(file);
        datatest::LogCapture capture;
        EXPECT_EQ(TMXTiledMap::create(file, 2.f), nullptr);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find(file.substr(file.rfind('/') + 1)), std::string::npos) << capture.lines[0];
    }
}

TEST_F(TMXTiledMapTest, TilesOfAMissingSheetAreLeftOut) {
    datatest::TempDir dir;
    // The copy lives in the scratch folder, where a relative extra.tsx would not be found, so it
    // is pointed at the fixture's full path; lost.png matches neither name the decoder knows.
    std::string text = datatest::replaced(
        datatest::replaced(datatest::readText(datatest::fixturePath("tiled/encoding_csv.tmx")), "tiles.png", "lost.png"),
        "extra.tsx", datatest::fixturePath("tiled/extra.tsx"));
    const std::string path = dir.write("map.tmx", text);
    datatest::LogCapture capture;
    TMXTiledMap* map = TMXTiledMap::create(path, 2.f);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getLayer("ground")->getDrawnTileCount(), 2u);  // only gids 5 and 6 have a picture
    // Seven cells use the lost sheet, yet the loss is logged once.
    EXPECT_EQ(capture.lines.size(), 1u);
}

}  // namespace
