// What the desktop host lays over the game: the high-score table the game's "show the leaderboard" opens, and
// the notice with a page's address when no browser can open it.

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameTestSupport.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "host/AddressNotice.h"
#include "host/HighScoreTable.h"
#include "state/GameManager.h"

namespace {

using gametest::GameTest;

// Runs an empty scene with a touch listener of its own beneath whatever overlay a test opens. The
// count in touchesBelow tells whether the overlay kept a tap to itself or let it through.
class HostOverlaysTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        runFirstScene(engine::Scene::create());
        // Whatever reaches the screen under an overlay.
        auto* below = engine::EventListenerTouchOneByOne::create();
        // Counts the touch and, as the new count is above zero, also claims it.
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++touchesBelow > 0; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below,
                                                                                                      runningScene());
    }
    // Collects label texts depth first, a node before its children and the children in their
    // order. The fixed indexes in the tests rely on this: the title is at 0 and each table row
    // adds rank, result and date.
    static std::vector<std::string> texts(const engine::Node* node) {
        std::vector<std::string> found;
        if (auto* label = dynamic_cast<const engine::Label*>(node)) found.push_back(label->getString());
        for (const engine::Node* child : node->getChildren()) {
            for (std::string& text : texts(child)) found.push_back(std::move(text));
        }
        return found;
    }
    // Both phases are queued before the one frame runs, so that frame handles a complete tap.
    void tapAnywhere() {
        engine::Director::getInstance()->queueTouch(engine::TouchPhase::Began, 0, {30, 30});
        engine::Director::getInstance()->queueTouch(engine::TouchPhase::Ended, 0, {30, 30});
        frames(1);
    }
    // Null when no table is open; the closing tests rely on that.
    engine::Node* table() const { return runningScene()->getChildByTag(host::HighScoreTable::kTag); }
    int touchesBelow = 0;
};

// Thirteen entries go in unsorted and ten rows come out: 5000, then 1200 down to 400, so 300 is
// left out. Row n starts at index 1 + 3 * (n - 1), which puts the tenth at 28.
TEST_F(HostOverlaysTest, TheTableListsTheTenBestWithTheirDatesAndClosesOnATap) {
    std::vector<host::LeaderboardEntry> entries;
    // The remainder keeps the day to one digit after the zero: 12 % 9 + 1 is 4, so the entry with
    // 1200 is dated 2026-01-04.
    for (int i = 1; i <= 12; ++i) entries.push_back({i * 100, "2026-01-0" + std::to_string(i % 9 + 1) + "T08:15:00Z"});
    entries.push_back({5000, ""});  // from a file written before dates were kept
    host::HighScoreTable::show("ENDLESS PUZZLE\nEASY", entries, false);
    frames(1);
    ASSERT_NE(table(), nullptr);
    const std::vector<std::string> shown = texts(table());
    ASSERT_GE(shown.size(), 1u + 3 * 10);
    EXPECT_EQ(shown[0], "ENDLESS PUZZLE\nEASY");
    // Rank, result, date: the best first, ten rows.
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.begin() + 7),
              (std::vector<std::string>{"1.", "5000", "-", "2.", "1200", "2026-01-04 08:15"}));
    EXPECT_EQ(shown[28], "10.");
    EXPECT_EQ(shown[29], "400");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "300"), 0);

    tapAnywhere();
    // The table doesn't have to vanish in the frame of the tap; these frames give it time to
    // close. The zero count afterwards shows that the tap never reached the scene.
    frames(12);
    EXPECT_EQ(table(), nullptr);
    EXPECT_EQ(touchesBelow, 0);
}

// Results sit at every third index from 2. The minutes are not carried into hours, so 3600 seconds
// read 60:00, and 61 comes before 95 because the last argument asks for times.
TEST_F(HostOverlaysTest, TimesReadAsMinutesTheFewestFirstAndTheBackKeyCloses) {
    host::HighScoreTable::show("TIME TRIAL\nHARD", {{95, ""}, {3600, ""}, {61, ""}}, true);
    frames(1);
    ASSERT_NE(table(), nullptr);
    const std::vector<std::string> shown = texts(table());
    EXPECT_EQ((std::vector<std::string>{shown[2], shown[5], shown[8]}),
              (std::vector<std::string>{"01:01", "01:35", "60:00"}));
    engine::Director::getInstance()->queueKey(engine::KeyCode::Escape, true);
    frames(12);
    EXPECT_EQ(table(), nullptr);
}

// The title is built from mode and difficulty together: the same Normal difficulty reads PANIC in
// the fossil mode and NORMAL in the puzzle mode. An empty list still opens the table, with a line
// of text in place of rows.
TEST_F(HostOverlaysTest, AnEmptyBoardSaysSoAndTheTitleFollowsTheGameState) {
    GameManager::getInstance()->setGameMode(GameMode::Fossil);
    GameManager::getInstance()->setCurrentDifficulty(EndlessMode::Normal);
    EXPECT_EQ(host::HighScoreTable::currentTitle(), "FOSSIL CHALLENGE\nPANIC");
    GameManager::getInstance()->setGameMode(GameMode::Puzzle);
    EXPECT_EQ(host::HighScoreTable::currentTitle(), "STOMP PUZZLE\nNORMAL");
    host::HighScoreTable::show(host::HighScoreTable::currentTitle(), {}, false);
    frames(1);
    ASSERT_NE(table(), nullptr);
    const std::vector<std::string> shown = texts(table());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "No results yet"), shown.end());
}

// Unlike the table, the notice lets the tap through to the scene, so the count becomes 1, and it
// needs no tap to go away.
TEST_F(HostOverlaysTest, TheAddressNoticeShowsThePageAndGoesByItself) {
    host::AddressNotice::show("https://example.org/privacy");
    frames(1);
    engine::Node* notice = runningScene()->getChildByTag(host::AddressNotice::kTag);
    ASSERT_NE(notice, nullptr);
    const std::vector<std::string> shown = texts(notice);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("https://example.org/privacy"), std::string::npos);
    tapAnywhere();  // it takes no touches
    EXPECT_EQ(touchesBelow, 1);
    // Runs half a second past the notice's display time, counted at 60 frames a second, plus two
    // frames to spare.
    frames(static_cast<int>((host::AddressNotice::kSeconds + 0.5f) * 60.f) + 2);
    EXPECT_EQ(runningScene()->getChildByTag(host::AddressNotice::kTag), nullptr);
}

}  // namespace
