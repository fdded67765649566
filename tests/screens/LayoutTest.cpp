// Where every screen around play puts its elements, rule by rule, measured on the fixture's size-only pictures
// (a 240 x 260 frame, 300 x 68 mode buttons over a 70 x 68 icon area, 150 x 32 long and 70 x 30 short overlay
// buttons, ...). Each row names the rule it checks, so a changed factor says which one moved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "modes/GameScene.h"
#include "modes/PuzzleGameScene.h"
#include "modes/TimeTrialGameScene.h"
#include "screens/EndingLayer.h"
#include "screens/PauseLayer.h"
#include "screens/ScreenFixture.h"
#include "screens/SelectGameMode.h"
#include "screens/TitleLayer.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"

namespace screentest {
namespace {

// One expected position. x and y are compared with the node's own position, so they are in the
// coordinates of its parent, not of the screen.
struct Placed {
    std::string rule;
    // Borrowed from the screen under test, so the rows have to be checked while that screen still
    // exists. A tag lookup that found nothing arrives here as null and is reported under its rule.
    const engine::Node* node;
    float x, y;
};

// Checks the rows in order with a tolerance of 0.01 points per axis. A null node ends this
// function through ASSERT_NE, so the rows after it go unchecked, while the calling test carries
// on.
void expectPlaced(const std::vector<Placed>& rows) {
    for (const Placed& row : rows) {
        ASSERT_NE(row.node, nullptr) << row.rule;
        EXPECT_NEAR(row.node->getPositionX(), row.x, 0.01f) << row.rule << " (x)";
        EXPECT_NEAR(row.node->getPositionY(), row.y, 0.01f) << row.rule << " (y)";
    }
}

// Reaches elements by their place in the child list, so reordering the children of a button or
// menu changes what the tests below measure.
engine::Node* child(const engine::Node* node, size_t index) { return node->getChildren().at(index); }

// The first label among the node's children.
engine::Label* labelOf(const engine::Node* node) {
    // Goes by the real type of each direct child, so pictures before the label do not matter.
    // Returns null when there is no label.
    for (engine::Node* item : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(item)) return label;
    }
    return nullptr;
}

// The menus among the node's children, in order.
std::vector<engine::Menu*> menusOf(const engine::Node* node) {
    // Looks at direct children and does not descend into them. The results test relies on the
    // order: its first menu is the row of short buttons and the later ones hold long buttons.
    std::vector<engine::Menu*> menus;
    for (engine::Node* item : node->getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(item)) menus.push_back(menu);
    }
    return menus;
}

// The expected values are worked out here from picture sizes and factors and then compared with
// the built screens. A factor changed in a screen has to be changed here as well.
class LayoutTest : public ScreenTest {
protected:
    // Depends on the frame in use, so a test reads it after setting the frame and starting its
    // screen.
    engine::Size visible() const { return engine::Director::getInstance()->getVisibleSize(); }

    // A picture button's title and pitch (or description) inside its unscaled 300 x 68 box.
    static void addButtonTexts(std::vector<Placed>& rows, const std::string& name, const engine::Node* button,
                               float titleShare) {
        // Children 2 and 3 are taken as the title and the pitch without a type check. A new child
        // inserted before them in the button would make these casts wrong, so the indices have to
        // follow the button's build order.
        const auto* title = static_cast<const engine::Label*>(child(button, 2));
        const auto* pitch = static_cast<const engine::Label*>(child(button, 3));
        // The 70 is the width of the icon area. A title 100 wide with a share of 0.53 is expected
        // at x = 70 + 53 = 123, and y is 68 x 0.87 = 59.16.
        rows.push_back({name + " title right of the icon area", title,
                        70 + title->getContentSize().width * titleShare, 68 * 0.87f});
        // Half the text width plus 3 points beyond the icon area: a pitch 200 wide is expected at
        // x = 70 + 100 + 3 = 173, and y is 23.8.
        rows.push_back({name + " pitch under the title", pitch, 70 + pitch->getContentSize().width * 0.5f + 3,
                        68 * 0.35f});
    }
    // Items of a picture-button menu follow each other by the first one's height plus `spacing` x that height x
    // the device scale.
    static void expectStacked(const engine::Node* menu, float spacing, const char* what) {
        // The bounding box includes the item's scale, so a 68 high button at scale 1.15 counts as
        // 78.2. With a spacing of 0.25 and a device scale of 1 the expected step is 78.2 x 1.25 =
        // 97.75. A menu with a single item has no pair to compare and passes.
        const auto& items = menu->getChildren();
        const float height = items.front()->getBoundingBox().size.height;
        for (size_t i = 1; i < items.size(); ++i) {
            // The earlier item minus the later one gives a positive distance because y grows
            // upwards and the menus run downwards.
            EXPECT_NEAR(items[i - 1]->getPositionY() - items[i]->getPositionY(),
                        height * (1 + spacing * RKMachine::getDeviceScale()), 0.01f)
                << what << " item " << i;
        }
    }
};

// Runs on two frames of different proportions, about 1.78 and 2.17 times as high as wide, so a
// rule tied to the wrong side of the frame or missing the device scale shows up in at least one of
// them.
TEST_F(LayoutTest, ModeSelectionPlacesEveryElementByItsRule) {
    for (const auto& [width, height] : {std::pair{750.f, 1334.f}, std::pair{1080.f, 2340.f}}) {
        SCOPED_TRACE(width);
        // The frame is set before the screen is created and the sizes are read after it starts, so
        // the layout and the expected values describe the same frame.
        useFrame(width, height);
        SelectGameMode* screen = SelectGameMode::create();
        start(screen);
        const engine::Size v = visible();
        // The headings and the mascot are measured against this height, the menus and the
        // background against the director's visible size. Keep the two apart when changing a row.
        const float h = RKMachine::getVisibleHeight();
        const engine::Node* modes = screen->getChildByTag(SelectGameMode::kModeMenu);
        // The first mode button at its scale of 1.15, 78.2 points high. The settings menu is
        // expected 2.6 x 78.2 + 9 = 212.32 points under the mode menu.
        const float endlessHeight = 68 * 1.15f;
        const engine::Node* settings = screen->getChildByTag(SelectGameMode::kSettingsMenu);
        // The privacy menu is found through its draw order: it shares the settings menu's, and
        // kSettingsMenu serves both as that menu's tag and as the order value. Should several
        // nodes match, the last one is taken.
        const engine::Node* privacy = nullptr;
        for (engine::Node* item : screen->getChildren()) {
            if (item != settings && item->getLocalZOrder() == SelectGameMode::kSettingsMenu) privacy = item;
        }
        ASSERT_NE(privacy, nullptr);
        const engine::Node* mascot = screen->getChildByTag(SelectGameMode::kMascot);
        // Rows that depend on another element use that element's measured position, so a mode menu
        // that moves fails its own row while the settings row still checks its distance. The
        // background centre lies 850 x 0.5 = 425 points under the top, which is y = 242 on a
        // visible height of 667.
        std::vector<Placed> rows = {
            {"background hangs from the top", screen->getChildByTag(SelectGameMode::kBackground), v.width * 0.5f,
             v.height - 850 * 0.5f},
            {"ground strip stands on the bottom", screen->getChildByTag(SelectGameMode::kGround), v.width * 0.5f, 75},
            {"mode menu", modes, v.width * 0.5f - 10, v.height * 0.475f},
            {"settings under the modes", settings, v.width * 0.875f,
             modes->getPositionY() - 2.6f * endlessHeight - 9},
            {"privacy link left of the settings", privacy,
             labelOf(child(privacy, 0))->getContentSize().width * 0.77f, settings->getPositionY() - 7},
            {"heading", screen->getChildByTag(SelectGameMode::kHeading), v.width * 0.5f, h * 0.925f},
            {"mascot", mascot, 85 * 0.7f, h * 0.825f},
        };
        // In the order of the menu's children. Index 2 is the fossil mode, which the pitch width
        // check below depends on.
        const char* names[] = {"endless", "puzzle", "fossil", "time trial"};
        for (size_t i = 0; i < 4; ++i) addButtonTexts(rows, names[i], child(modes, i), 0.53f);
        expectPlaced(rows);
        expectStacked(modes, 0.25f, "mode menu");
        // The fossil pitch runs wider than the others.
        for (size_t i = 0; i < 4; ++i) {
            const auto* pitch = static_cast<const engine::Label*>(child(child(modes, i), 3));
            // Checks the width set for the text box, not the width of the text in it. On a visible
            // width of 375 that is 225 for the fossil pitch and 206.25 for the others.
            EXPECT_FLOAT_EQ(pitch->getDimensions().width, v.width * (i == 2 ? 0.6f : 0.55f)) << names[i];
        }
        // The sub-heading starts at the mascot's right edge; the mode heading is centred above it.
        const engine::Node* sub = screen->getChildByTag(SelectGameMode::kSubHeading);
        // Both nodes are direct children of the screen, so their bounding boxes share one
        // coordinate system and can be compared edge to edge.
        EXPECT_NEAR(sub->getBoundingBox().getMinX(), mascot->getBoundingBox().getMaxX(), 0.01f);
        EXPECT_NEAR(screen->getChildByTag(SelectGameMode::kModeHeading)->getPositionX(),
                    sub->getBoundingBox().getMidX(), 0.01f);
    }
}

// Covers the normal and the fossil form in one loop. They differ in the menu's place and spacing,
// while the texts, the heading, the mascot and the back button follow the same rules in both.
TEST_F(LayoutTest, DifficultyScreensPlaceTheirMenuAndTheBackButtonUnderItsLastItem) {
    struct Case {
        GameMode mode;
        float menuX, menuYShare, spacing;
    };
    // Normal form: the menu of the mode screen, spaced 0.35; fossil form: the screen's centre, spaced 0.3.
    const Case cases[] = {{GameMode::Puzzle, -10, 0.475f, 0.35f}, {GameMode::Fossil, 0, 0.5f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(toInt(c.mode));
        // The mode is set before the title is built, and the factory is chosen to match it, so the
        // two agree in each case.
        GameManager::getInstance()->setGameMode(c.mode);
        TitleLayer* title = c.mode == GameMode::Fossil ? TitleLayer::createFossilTitle() : TitleLayer::create();
        start(title);
        const engine::Size v = visible();
        const float h = RKMachine::getVisibleHeight();
        const engine::Node* menu = title->getChildByTag(TitleLayer::kDifficultyMenu);
        const engine::Node* last = menu->getChildren().back();
        // The last button's box in the screen's coordinates. Its own bounding box would be
        // relative to the menu, so the menu's position is added by hand. The button is 300 x 68 at
        // scale 1.15, which is 345 x 78.2, and half of that (172.5 and 39.1) leads from its centre
        // to its lower left corner.
        const engine::Rect lastBox(menu->getPositionX() + last->getPositionX() - 150 * 1.15f,
                                   menu->getPositionY() + last->getPositionY() - 34 * 1.15f, 300 * 1.15f, 68 * 1.15f);
        const engine::Node* mascot = title->getChildByTag(TitleLayer::kMascot);
        // The back button is an 80 x 35 picture at scale 1.5. Its centre is expected 80 x 1.5 x
        // 0.5 = 60 points right of the last button's left edge and 35 x 1.5 x 1.25 = 65.625 points
        // under its bottom.
        std::vector<Placed> rows = {
            {"difficulty menu", menu, v.width * 0.5f + c.menuX, v.height * c.menuYShare},
            {"back button under the last item, on its left edge", title->getChildByTag(TitleLayer::kBackMenu),
             lastBox.getMinX() + 80 * 1.5f * 0.5f, lastBox.getMinY() - 35 * 1.5f * 1.25f},
            {"heading", title->getChildByTag(TitleLayer::kHeading), v.width * 0.5f, h * 0.925f},
            {"mascot", mascot, 85 * 0.7f, h * 0.825f},
        };
        // Takes however many buttons the form has. The title share is 0.6 here, against 0.53 on
        // the mode screen.
        for (size_t i = 0; i < menu->getChildren().size(); ++i)
            addButtonTexts(rows, "button " + std::to_string(i), child(menu, i), 0.6f);
        expectPlaced(rows);
        expectStacked(menu, c.spacing, "difficulty menu");
        // The sub-heading starts 0.15 of its width right of the mascot; the mode heading is centred above it.
        const engine::Node* sub = title->getChildByTag(TitleLayer::kSubHeading);
        const engine::Rect subBox = sub->getBoundingBox();
        // The gap depends on the width of the sub-heading itself: one 100 wide starts 15 points
        // right of the mascot.
        EXPECT_NEAR(subBox.getMinX(), mascot->getBoundingBox().getMaxX() + 0.15f * subBox.size.width, 0.01f);
        EXPECT_NEAR(title->getChildByTag(TitleLayer::kModeHeading)->getPositionX(), subBox.getMidX(), 0.01f);
    }
}

// Works from the bottom up: long buttons, short buttons, sound slider, music slider, each height
// measured from the one before.
TEST_F(LayoutTest, PauseFormsStackTheirRowsAboveTheFrameBottom) {
    struct Case {
        bool titleVariant;
        float column;  // column y = frame bottom + this x 32
        float row;     // row y = column y + this
        float sound;   // sound slider y = row y + this x 30
        float music;   // music slider y = sound slider y + this x 30
    };
    // In a game the steps are 70.4, 63, 30 and 22.5 points from the frame's bottom upwards. In the
    // settings form they are 59.2, 47.6, 37.5 and 25.5. The 32 and 30 are the heights of the long
    // and short button pictures.
    const Case cases[] = {{false, 2.2f, 1.5f * 32 + 0.5f * 30, 1.f, 0.75f},
                          {true, 1.85f, 0.55f * 32 + 30, 1.25f, 0.85f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titleVariant);
        start(engine::Scene::create());
        PauseLayer* overlay = PauseLayer::create(c.titleVariant);
        ASSERT_NE(overlay, nullptr);
        running()->addChild(overlay);
        const engine::Size v = visible();
        // The frame is 260 high and centred, hence 130 either way. On a visible height of 667 it
        // reaches from 203.5 to 463.5.
        const float frameBottom = v.height * 0.5f - 130;
        const float frameTop = v.height * 0.5f + 130;
        const engine::Node* heading = overlay->getChildByTag(PauseLayer::kHeading);
        // These heights are chained from computed values, not measured ones. A wrong column factor
        // therefore shifts the expected values of all the rows above it, and the lowest failing
        // row is the one to look at first.
        const float columnY = frameBottom + c.column * 32;
        const float rowY = columnY + c.row;
        const float soundY = rowY + c.sound * 30;
        const engine::Node* musicSlider = overlay->getChildByTag(PauseLayer::kMusicSlider);
        // The label is a child of the slider, so its expected position below is relative to the
        // slider's own corner and not to the overlay.
        const engine::Node* musicLabel = labelOf(musicSlider);
        ASSERT_NE(musicLabel, nullptr);
        expectPlaced({
            {"dim layer three screens wide", overlay->getChildByTag(PauseLayer::kDim), -v.width, -v.height},
            {"heading under the frame's top", heading, v.width * 0.5f,
             frameTop - 0.9f * heading->getContentSize().height},
            {"long buttons", overlay->getChildByTag(PauseLayer::kLongButtons), v.width * 0.5f, columnY},
            {"short buttons", overlay->getChildByTag(PauseLayer::kShortButtons), v.width * 0.5f, rowY},
            {"sound-effects slider", overlay->getChildByTag(PauseLayer::kSoundSlider), v.width * 0.56f, soundY},
            {"music slider above it", musicSlider, v.width * 0.56f, soundY + c.music * 30},
            {"slider label left of the bar, level with its top", musicLabel,
             -0.8f * musicLabel->getContentSize().width, musicSlider->getContentSize().height},
        });
        // The short buttons sit 1 point apart; the long ones touch.
        const engine::Node* row = overlay->getChildByTag(PauseLayer::kShortButtons);
        // Button width plus the gap, 71 points between centres. Just the first pair is measured.
        EXPECT_NEAR(child(row, 1)->getPositionX() - child(row, 0)->getPositionX(), 70 + 1, 0.01f);
        const engine::Node* column = overlay->getChildByTag(PauseLayer::kLongButtons);
        EXPECT_NEAR(child(column, 0)->getPositionY() - child(column, 1)->getPositionY(), 32, 0.01f);
        overlay->removeFromParent();
    }
}

// Two kinds of result are told apart: the puzzle shows the character with score and best beside
// it, the endless and time trial modes show a block of statistics with the character on the
// frame's top edge.
TEST_F(LayoutTest, ResultsLayoutsPlaceTheirButtonsAndTexts) {
    struct Case {
        GameMode mode;
        bool cleared;
        float characterY;  // above the frame's middle, before any move
        float scoreY;      // above the character's middle
    };
    const Case cases[] = {{GameMode::Puzzle, true, 20, 10}, {GameMode::Endless, false, 12, 25},
                          {GameMode::TimeTrial, true, 20, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(toInt(c.mode));
        GameManager::getInstance()->setGameMode(c.mode);
        engine::Scene* scene = nullptr;
        if (c.mode == GameMode::Puzzle) scene = PuzzleGameScene::createWithBoard(nullptr);
        if (c.mode == GameMode::TimeTrial) scene = TimeTrialGameScene::createWithBoard(nullptr);
        if (c.mode == GameMode::Endless) scene = GameScene::createSceneWithoutTitle();
        start(scene);
        // The layer is not added to the scene and no frame is stepped before the checks, so the
        // positions are those it was created with.
        EndingLayer* ending = EndingLayer::create(c.cleared);
        ASSERT_NE(ending, nullptr);
        // Measured as built: entering shrinks the character to 0 for its pop.

        const engine::Size v = visible();
        const engine::Node* content = ending->getChildByTag(EndingLayer::kContent);
        // Centred, 240 x 260. On a visible size of 375 x 667 it reaches from (67.5, 203.5) to
        // (307.5, 463.5).
        const engine::Rect frame(v.width * 0.5f - 120, v.height * 0.5f - 130, 240, 260);
        std::vector<engine::Menu*> menus = menusOf(content);
        // The code below reads menus[0] as the row and needs at least one long button after it, so
        // the test stops here with fewer.
        ASSERT_GE(menus.size(), 2u);
        const engine::Menu* row = menus[0];
        const engine::Node* character = ending->getChildByTag(EndingLayer::kCharacter);
        // Both labels carry the same tag, so a lookup by tag could not tell them apart. They are
        // gathered in child order, which makes index 0 the score or the statistics and index 1 the
        // best score.
        std::vector<engine::Node*> labels;
        for (engine::Node* item : content->getChildren()) {
            if (item->getTag() == EndingLayer::kScoreLabel) labels.push_back(item);
        }
        ASSERT_EQ(labels.size(), 2u);
        // A y of 1.5 visible heights is one full screen above the middle. The row is expected 1.3
        // x 30 = 39 points over the frame's bottom, at y = 242.5 on a height of 667.
        std::vector<Placed> rows = {
            {"content waits a screen above its place", content, v.width * 0.5f, v.height * 1.5f},
            {"button row over the frame's bottom", row, v.width * 0.5f, frame.getMinY() + 1.3f * 30},
        };
        // Long buttons all share one place, 1.1 x 32 = 35.2 points above the row, however many
        // menus there are.
        for (size_t i = 1; i < menus.size(); ++i)
            rows.push_back({"long button above the row", menus[i], v.width * 0.5f, row->getPositionY() + 1.1f * 32});
        const bool statistics = c.mode != GameMode::Puzzle;
        if (statistics) {
            // The character moves up to the frame's top edge, its left edge on the frame's.
            rows.push_back({"character on the frame's top", character,
                            frame.getMinX() + 0.5f * character->getBoundingBox().size.width, frame.getMaxY()});
        } else {
            // 0.75 x 90 = 67.5 points from the frame's left edge. On a 375 x 667 screen the
            // puzzle's character is expected at (135, 353.5).
            rows.push_back({"character", character, frame.getMinX() + 0.75f * 90, frame.getMidY() + c.characterY});
            const engine::Rect box = character->getBoundingBox();
            rows.push_back({"score right of the character", labels[0], box.getMaxX() + 9, box.getMidY() + c.scoreY});
            // The drop is taken from the best label's own height: a label 20 high is expected 13
            // points under the score's bottom edge.
            rows.push_back({"best under the score", labels[1], box.getMaxX() + 9,
                            labels[0]->getBoundingBox().getMinY() - 0.65f * labels[1]->getContentSize().height});
        }
        if (statistics) {
            // The statistics are centred on the frame, under the title (time trial) or the frame's top.
            const engine::Rect box = labels[0]->getBoundingBox();
            // The time trial title takes 75 points from the top. For a block 100 high on a height
            // of 667 the time trial gives 388.5 - 60 = 328.5 and the endless mode 463.5 - 80 =
            // 383.5.
            const float top = c.mode == GameMode::TimeTrial ? frame.getMaxY() - 50 - 25 : frame.getMaxY();
            const float below = c.mode == GameMode::TimeTrial ? 0.6f : 0.8f;
            rows.push_back({"statistics", labels[0], frame.getMidX() - 0.5f * box.size.width,
                            top - below * box.size.height});
        }
        expectPlaced(rows);
        // Three short buttons 10 points apart.
        EXPECT_NEAR(child(row, 1)->getPositionX() - child(row, 0)->getPositionX(), 65 + 10, 0.01f);
    }
}

}  // namespace
}  // namespace screentest
