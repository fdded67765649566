/*
 * Builds a modal overlay that lists ranked results and removes itself when closed. show is the way
 * in: it drops a table already on the scene, creates a new one and adds it under kTag, while init
 * lays out the whole content once. Touch and back key both lead to close, whose flag lets the
 * closing animation start only once. The title, result and date helpers are static and need no
 * table.
 */
#include "host/HighScoreTable.h"

#include <cstdio>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Scene.h"
#include "screens/BackKey.h"
#include "screens/ScreenKit.h"
#include "state/GameManager.h"

namespace host {

namespace {

// Indexed by the mode's integer value, so the order must follow the enum; currentTitle tests the
// index against the length of 4.
constexpr const char* kModeTitles[] = {"ENDLESS PUZZLE", "STOMP PUZZLE", "TIME TRIAL", "FOSSIL CHALLENGE"};
constexpr const char* kDifficultyTitles[] = {"EASY", "NORMAL", "HARD"};
// The fossil mode has two titles of its own, chosen by whether the difficulty is 0.
constexpr const char* kFossilTitles[] = {"STRATEGIC", "PANIC"};
constexpr float kFrameScale = 1.5f;
constexpr float kRowSize = 15.f;

// anchorX picks the part of the text that sits at the given point: 0 its left edge, 0.5 its
// middle, 1 its right edge.
engine::Label* rowLabel(const std::string& text, engine::Vec2 at, float anchorX) {
    engine::Label* label = ScreenKit::ttfLabel(text, ScreenKit::kTextFont, kRowSize);
    // White with a dark edge, as the texts written straight on the wooden frame.
    label->setTextColor(engine::Color4B::WHITE);
    label->enableOutline(ScreenKit::kDarkBrown, 1);
    label->setAnchorPoint({anchorX, 0.5f});
    label->setPosition(at);
    return label;
}

}  // namespace

// Mode on the first line, difficulty on the second. Values outside the tables fall back to "GAME"
// and "EASY"; in the fossil mode any difficulty other than 0 reads "PANIC".
std::string HighScoreTable::currentTitle() {
    const GameManager* game = GameManager::getInstance();
    const int mode = toInt(game->getGameMode());
    const int difficulty = toInt(game->getCurrentDifficulty());
    const bool fossil = game->getGameMode() == GameMode::Fossil;
    const std::string modeTitle = mode >= 0 && mode < 4 ? kModeTitles[mode] : "GAME";
    std::string difficultyTitle = "EASY";
    if (fossil) {
        difficultyTitle = kFossilTitles[difficulty == 0 ? 0 : 1];
    } else if (difficulty >= 0 && difficulty < 3) {
        difficultyTitle = kDifficultyTitles[difficulty];
    }
    return modeTitle + "\n" + difficultyTitle;
}

std::string HighScoreTable::resultText(long long result, bool keepsTimes) {
    char text[32];
    if (keepsTimes) {
        // 95 seconds gives 95 / 60 = 1 and 95 % 60 = 35, so "01:35". There is no hours part: 6000
        // seconds reads "100:00".
        std::snprintf(text, sizeof text, "%02lld:%02lld", result / 60, result % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld", result);
    }
    return text;
}

std::string HighScoreTable::dateText(const std::string& isoDate) {
    // "2026-01-01T00:31:06Z" → "2026-01-01 00:31"
    if (isoDate.size() < 16 || isoDate[10] != 'T') return isoDate.empty() ? "-" : isoDate;
    return isoDate.substr(0, 10) + " " + isoDate.substr(11, 5);
}

HighScoreTable* HighScoreTable::create(const std::string& title, const std::vector<LeaderboardEntry>& entries,
                                       bool keepsTimes) {
    auto* table = new HighScoreTable();
    return engine::createdOrNull(table, table->init(title, entries, keepsTimes));
}

bool HighScoreTable::init(const std::string& title, const std::vector<LeaderboardEntry>& entries, bool keepsTimes) {
    if (!engine::Node::init()) return false;
    const engine::Size visible = ScreenKit::visibleSize();
    setContentSize(visible);
    // Anchored at its middle, which show places at the middle of the screen, so the opening and
    // closing scale work around that point.
    setAnchorPoint({0.5f, 0.5f});

    // Every touch is the table's; lifting the finger closes it.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Claiming the touch here is what brings its end to the handler below.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { close(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    BackKey::onBack(this, [this] {
        close();
        return true;
    });

    // Three screens wide and high, shifted by one screen to the left and down, so the dimming
    // still covers the edges while the table is scaled below 1. On a width of 320 it spans -320 to
    // 640, which at scale 0.9 around 160 becomes -272 to 592.
    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 170), visible.width * 3, visible.height * 3);
    dim->setPosition(-visible.width, -visible.height);
    addChild(dim, 0);

    engine::Sprite* frame = ScreenKit::frameSprite("popup_frame.png");
    frame->setScale(kFrameScale);
    frame->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(frame, 1);
    // Taken after scale and position are set, since the layout below measures everything from the
    // frame's final box.
    const engine::Rect box = frame->getBoundingBox();

    engine::Label* heading = ScreenKit::ttfLabel(title, ScreenKit::kTitleFont, 24);
    heading->setTextColor(ScreenKit::kGold);
    heading->enableOutline(ScreenKit::kDarkBrown, 1);
    heading->setAlignment(engine::TextHAlignment::CENTER);
    heading->setPosition(box.getMidX(), box.getMaxY() - box.size.height * 0.14f);
    ScreenKit::fitToWidth(heading, box.size.width * 0.8f);
    addChild(heading, 2);

    // The entries may come in any order; bestEntries gets the kind of ranking and the row limit.
    const std::vector<LeaderboardEntry> best = bestEntries(entries, keepsTimes, kRows);
    const float top = box.getMaxY() - box.size.height * 0.3f;
    // Ten rows reach down to 0.3 + 9 * 0.052 = 0.768 of the frame's height, which leaves room for
    // the hint at 0.9. More rows or a larger pitch would run into it.
    const float pitch = box.size.height * 0.052f;
    if (best.empty()) {
        addChild(rowLabel("No results yet", {box.getMidX(), top}, 0.5f), 2);
    }
    for (size_t i = 0; i < best.size(); ++i) {
        const float y = top - pitch * static_cast<float>(i);
        // Rank and result are aligned by their right edges, so digits line up whatever their
        // count; the date starts from its left edge.
        addChild(rowLabel(std::to_string(i + 1) + ".", {box.getMinX() + box.size.width * 0.2f, y}, 1.f), 2);
        addChild(rowLabel(resultText(best[i].score, keepsTimes), {box.getMinX() + box.size.width * 0.45f, y}, 1.f), 2);
        addChild(rowLabel(dateText(best[i].date), {box.getMinX() + box.size.width * 0.52f, y}, 0.f), 2);
    }

    engine::Label* hint = rowLabel("Tap or press Escape to close", {box.getMidX(), box.getMinY() + box.size.height * 0.1f}, 0.5f);
    hint->setScale(0.8f);
    addChild(hint, 2);

    // Starts slightly small; the back easing overshoots full size before settling on it.
    setScale(0.9f);
    runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.2f, 1.f)));
    return true;
}

void HighScoreTable::close() {
    // A second tap or the back key during the animation would otherwise start another sequence on
    // the same table.
    if (closing_) return;
    closing_ = true;
    // Shrinks relative to the present scale, so closing halfway through the opening does not jump.
    // Removal comes last, once the shrinking is done.
    runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::ScaleTo::create(0.1f, getScale() * 0.8f)),
                                       engine::RemoveSelf::create()));
}

void HighScoreTable::show(const std::string& title, const std::vector<LeaderboardEntry>& entries, bool keepsTimes) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    // A table added during a transition would hang on a scene that is being exchanged, so the
    // request is dropped.
    if (scene == nullptr || director->isInTransition()) return;
    // The old table goes at once, without its closing animation, so two never overlap.
    if (engine::Node* shown = scene->getChildByTag(kTag)) shown->removeFromParent();
    HighScoreTable* table = create(title, entries, keepsTimes);
    if (table == nullptr) return;
    const engine::Size visible = ScreenKit::visibleSize();
    table->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    // kTag is both the z-order and the tag by which the next call finds this table.
    scene->addChild(table, kTag, kTag);
}

}  // namespace host
