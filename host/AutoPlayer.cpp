/*
 * Plays the game by itself through simulated touches. beforeFrame is the entry point for each
 * frame: it delivers touches that are due, and once none are queued and the pause is over, it
 * looks at the running scene and hands over to onMenu or onGame. These find buttons by their text
 * or place in the tree and queue a tap, or go through chooseAim and aimAndShoot for a shot. The
 * queue, the frame counter and the idle time are shared by all of this, so one decision is played
 * out before the next is made.
 */
#include "host/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "board/BallSprite.h"
#include "board/BoardLayer.h"
#include "board/ShotSearch.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "modes/BoardScene.h"
#include "modes/GameBoards.h"
#include "modes/PuzzleGameLayer.h"
#include "modes/PuzzleShotField.h"
#include "screens/SelectGameMode.h"
#include "screens/TitleLayer.h"
#include "state/GameTypes.h"

using engine::Vec2;

namespace host {
namespace {

constexpr int kBotTouchId = 7;

// Visibility is a matter of the whole chain: a visible node under a hidden parent does not count
// as shown.
bool isShown(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Searches the node and everything below it for a label with exactly this text, since a menu
// item's caption may lie several levels down.
bool readsAs(const engine::Node* node, const std::string& text) {
    if (const auto* label = dynamic_cast<const engine::Label*>(node); label != nullptr && label->getString() == text) {
        return true;
    }
    for (const engine::Node* child : node->getChildren()) {
        if (readsAs(child, text)) return true;
    }
    return false;
}

// Returns the first usable item in tree order whose caption matches, or null. Disabled or hidden
// items are passed over, so a caller can also use it to ask which choices a screen offers.
engine::MenuItem* findItem(engine::Node* root, const std::string& text) {
    if (root == nullptr) return nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(child)) {
            if (item->isEnabled() && isShown(item) && readsAs(item, text)) return item;
            // The walk does not go into a menu item, so items nested in another item are not found
            // on their own.
            continue;
        }
        if (engine::MenuItem* found = findItem(child, text)) return found;
    }
    return nullptr;
}

// Depth first, parents before their children; the root itself is not tested.
engine::Node* findByClass(engine::Node* root, const char* name) {
    if (root == nullptr) return nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (std::strcmp(name, child->getClassName()) == 0) return child;
        if (engine::Node* found = findByClass(child, name)) return found;
    }
    return nullptr;
}

// The layers that may stand over any screen, each the first of its class in the tree (as findByClass finds
// it), in one walk: the bot looks for both every few frames of a game.
struct Overlays {
    engine::Node* pause = nullptr;    // "PauseLayer": the settings or the pause screen
    engine::Node* gallery = nullptr;  // "FossilCollections"
};

// An egg's children are its own pictures (eyes, markings, sticks), and a board holds eggs, their pieces and
// its furniture: no layer ever stands inside either, and they are most of a game's nodes, so the walk
// passes them by (`board`, when not null, is the running game's board).
bool findOverlays(const engine::Node* root, const engine::Node* board, Overlays& found) {
    for (engine::Node* child : root->getChildren()) {
        if (child == board) continue;
        const char* name = child->getClassName();
        if (std::strcmp(name, "BallSprite") == 0) continue;
        // The null checks keep the first match of each class, even if another stands later in the
        // tree.
        if (found.pause == nullptr && std::strcmp(name, "PauseLayer") == 0) found.pause = child;
        if (found.gallery == nullptr && std::strcmp(name, "FossilCollections") == 0) found.gallery = child;
        // True means both are found and ends the walk at every level. A false result may still
        // have filled one of the two, so overlaysOf reads the struct and ignores the return value.
        if ((found.pause != nullptr && found.gallery != nullptr) || findOverlays(child, board, found)) return true;
    }
    return false;
}

Overlays overlaysOf(const engine::Scene& scene, const engine::Node* board = nullptr) {
    Overlays found;
    findOverlays(&scene, board, found);
    return found;
}

// The world centre of a node's box, where a finger taps it.
Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // Going through the world transform takes in the scale, rotation and position of all parents,
    // so the point also fits items in a scaled layer.
    const engine::Rect box = node->getNodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
    return {box.getMidX(), box.getMidY()};
}

// These captions are compared letter for letter with the labels on the mode screen, so a change
// there has to be made here too.
const char* modeTitle(GameMode mode) {
    switch (mode) {
        case GameMode::Endless: return "ENDLESS PUZZLE";
        case GameMode::Puzzle: return "STOMP PUZZLE";
        case GameMode::TimeTrial: return "TIME TRIAL";
        case GameMode::Fossil: return "FOSSIL CHALLENGE";
    }
    return "ENDLESS PUZZLE";
}

}  // namespace

// The level is clamped because chooseAim uses it as an index into its table of aim counts.
AutoPlayer::AutoPlayer(int level, uint32_t seed) : level_(std::clamp(level, 0, kHighestLevel)), random_(seed) {}

namespace {
// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long statusKb(const char* key) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // The colon check makes sure the whole key matched and not just the start of a longer one.
        // strtol then skips the blanks and stops at the unit, so "VmRSS:   1234 kB" gives 1234.
        if (std::strncmp(line, key, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}
}  // namespace

std::string AutoPlayer::memoryFigures() {
    char text[120];
    std::snprintf(text, sizeof text, "memory %ld kB, peak %ld kB", statusKb("VmRSS"), statusKb("VmHWM"));
    return text;
}

std::string AutoPlayer::summary() const {
    char text[200];
    std::snprintf(text, sizeof text, "autoplay: level %d, frames %llu, games started %d, games ended %d, shots %d, pauses %d, settings %d",
                  level_, static_cast<unsigned long long>(figures_.frames), figures_.gamesStarted, figures_.gamesEnded,
                  figures_.shots, figures_.pauses, figures_.settingsOpened);
    return text;
}

// Queues a press and its release. The queue for the current frame has already been served when
// decisions are made, so a tap queued at frame 100 without delay is pressed in frame 101 and
// released in 102. Taps must be queued in time order, because beforeFrame looks only at the front.
void AutoPlayer::tapAt(Vec2 at, int afterFrames) {
    const uint64_t when = frame_ + static_cast<uint64_t>(std::max(afterFrames, 0));
    touches_.push_back({when, static_cast<int>(engine::TouchPhase::Began), at});
    touches_.push_back({when + 2, static_cast<int>(engine::TouchPhase::Ended), at});
}

// Returns false without queuing anything if no such item is usable, which lets callers chain
// alternatives with || and &&.
bool AutoPlayer::tapItem(engine::Node* root, const std::string& text, int afterFrames) {
    engine::MenuItem* item = findItem(root, text);
    if (item == nullptr) return false;
    tapAt(centreOf(item), afterFrames);
    return true;
}

// Has to run once per frame, since all delays are counted in calls of this method.
void AutoPlayer::beforeFrame() {
    ++frame_;
    ++figures_.frames;
    engine::Director* director = engine::Director::getInstance();
    // Due touches go out before any of the checks below, so a press gets its release even while
    // the bot is idle or a transition runs.
    while (!touches_.empty() && touches_.front().frame <= frame_) {
        const Touch touch = touches_.front();
        touches_.pop_front();
        director->queueTouch(static_cast<engine::TouchPhase>(touch.phase), kBotTouchId, touch.at);
    }
    // No new decision while touches are pending. A tap may thus be queued further ahead than the
    // wait that follows it.
    if (!touches_.empty() || frame_ < idleUntil_) return;
    engine::Scene* scene = director->getRunningScene();
    // During a transition the buttons are not yet settled, so the bot tries again on the next
    // frame.
    if (scene == nullptr || director->isInTransition()) return;
    if (scene != lastScene_) {
        // A person looks at a new screen for a moment first.
        lastScene_ = scene;
        // These fields describe one game on one scene, so they start afresh whenever the scene
        // changes.
        endingSeen_ = false;
        givingUp_ = false;
        shotsThisGame_ = 0;
        if (dynamic_cast<BoardScene*>(scene) != nullptr) ++figures_.gamesStarted;
        wait(between(20, 70));
        return;
    }
    if (dynamic_cast<BoardScene*>(scene) != nullptr) {
        onGame(*scene);
    } else {
        onMenu(*scene, scene->getClassName());
    }
}

void AutoPlayer::onMenu(engine::Scene& scene, const std::string& kind) {
    // Overlays are dealt with first, since they cover the screen whose buttons would otherwise be
    // tapped.
    const Overlays overlays = overlaysOf(scene);
    if (engine::Node* settings = overlays.pause) {
        tapItem(settings, "Close", between(10, 40));
        wait(30);
        return;
    }
    if (engine::Node* gallery = overlays.gallery) {
        tapItem(gallery, "CLOSE", between(30, 90));
        wait(60);
        return;
    }
    if (kind == "SelectGameMode") {
        if (chance(15)) {
            // The settings button is the first item of its menu: a picture without a label.
            if (engine::Node* menu = scene.getChildByTag(SelectGameMode::kSettingsMenu); menu != nullptr && !menu->getChildren().empty()) {
                ++figures_.settingsOpened;
                tapAt(centreOf(menu->getChildren().front()), 0);
                wait(40);
                return;
            }
        }
        std::vector<GameMode> built;
        for (GameMode mode : {GameMode::Endless, GameMode::Puzzle, GameMode::TimeTrial, GameMode::Fossil}) {
            // A negative onlyMode_ allows every mode that is built; otherwise just the one with
            // that number is left.
            if (GameBoards::isBuilt(mode) && (onlyMode_ < 0 || toInt(mode) == onlyMode_)) built.push_back(mode);
        }
        if (built.empty()) return;
        // Takes the modes in turn across visits: with three modes the picks run 0, 1, 2, 0.
        const GameMode mode = built[static_cast<size_t>(nextMode_++) % built.size()];
        if (!tapItem(&scene, modeTitle(mode), 0)) wait(30);
        wait(40);
        return;
    }
    if (kind == "TitleLayer") {
        // After a game or two of a mode, back to the mode selection for another one.
        if (onlyMode_ < 0 && (gamesInMode_ >= 2 || (gamesInMode_ == 1 && chance(40)))) {
            if (engine::Node* back = scene.getChildByTag(TitleLayer::kBackMenu); back != nullptr && !back->getChildren().empty()) {
                // Counting starts again for the next mode; gamesInMode_ grows in onGame each time
                // a game ends.
                gamesInMode_ = 0;
                tapAt(centreOf(back->getChildren().front()), 0);
                wait(40);
                return;
            }
        }
        static const std::vector<std::string> normal{"EASY", "NORMAL", "HARD"};
        static const std::vector<std::string> fossil{"STRATEGIC", "PANIC"};
        // The screen does not say which mode it belongs to, so the presence of a "PANIC" button
        // decides which set of difficulties to choose from.
        const std::vector<std::string>& choices = findItem(&scene, "PANIC") != nullptr ? fossil : normal;
        tapItem(&scene, choices[static_cast<size_t>(between(0, static_cast<int>(choices.size()) - 1))], 0);
        wait(40);
        return;
    }
    // The splash and anything else: wait for it to move on.
    wait(30);
}

void AutoPlayer::onGame(engine::Scene& scene) {
    // beforeFrame comes here only after a dynamic_cast to BoardScene has succeeded, which makes
    // the static cast valid.
    auto& game = static_cast<BoardScene&>(scene);
    // The board is passed along so that the walk can skip its many nodes. The order of the checks
    // below matters: gallery, results, pause screen, then the board itself.
    const Overlays overlays = overlaysOf(scene, game.getBoardNode());
    if (engine::Node* gallery = overlays.gallery) {
        // A fossil won: its gallery shows the fragment, then on to the next one (now and then closed instead).
        if (!endingSeen_) {
            endingSeen_ = true;
            ++figures_.gamesEnded;
            ++gamesInMode_;
            wait(between(120, 240));
            return;
        }
        if (!(chance(80) && tapItem(gallery, "COUNTINUE TO NEXT FRAGMENT", 0))) tapItem(gallery, "CLOSE", 0);
        wait(60);
        return;
    }
    if (engine::Node* ending = game.getEndingLayer()) {
        if (!endingSeen_) {
            endingSeen_ = true;
            ++figures_.gamesEnded;
            ++gamesInMode_;
            wait(between(90, 180));  // the results pop in and count up
            return;
        }
        if (engine::Node* popup = findByClass(ending, "PopupCreator")) {
            // The rate popup over the results: no thanks (its second button, shown after a moment).
            engine::Node* menu = findByClass(popup, "Menu");
            // The popup's button may still be hidden; then only the wait below applies and the
            // next pass looks again.
            if (menu != nullptr && menu->getChildrenCount() > 1 && isShown(menu->getChildren()[1])) {
                tapAt(centreOf(menu->getChildren()[1]), 0);
            }
            wait(30);
            return;
        }
        // Tried from left to right until one tap is queued. "Next Round" is taken if it is there,
        // then sometimes a retry, and "Select" is what remains.
        if (tapItem(ending, "Next Round", 0) || (chance(80) && tapItem(ending, "Retry This Puzzle", 0)) ||
            tapItem(ending, "Select", 0)) {
            wait(60);
            return;
        }
        wait(30);
        return;
    }
    if (engine::Node* pause = overlays.pause) {
        if (givingUp_) {
            // A long game is left the way a person leaves it: from the pause screen.
            givingUp_ = false;
            // Reset here as well, because beforeFrame does so only for a new scene.
            shotsThisGame_ = 0;
            ++figures_.gamesEnded;
            ++gamesInMode_;
            if (!(chance(50) && tapItem(pause, "Restart", between(20, 60)))) tapItem(pause, "Select Difficulty", between(20, 60));
            wait(90);
            return;
        }
        // The sound button reads differently in its two states, so the second text is tried if the
        // first is not found. Its tap has no delay and the one on "Resume" comes at least 20
        // frames later, which keeps the queue in order.
        if (chance(30)) tapItem(pause, "Sound On", 0) || tapItem(pause, "Sound Off", 0);
        tapItem(pause, "Resume", between(20, 60));
        wait(90);
        return;
    }
    auto* board = dynamic_cast<BoardLayer*>(game.getBoardNode());
    if (board == nullptr || board->isGameEnded()) {
        wait(30);
        return;
    }
    // The board is busy, for example with a shot in flight, so it is asked again after a short
    // wait.
    if (!board->takesAim()) {
        wait(3);
        return;
    }
    const bool longGame = shotsThisGame_ >= kLongGameShots;
    if (longGame || (shotsThisGame_ > 0 && chance(2))) {
        // Set before the tap, so that the pause screen it opens is treated as the way out and not
        // as a mere pause.
        givingUp_ = longGame;
        if (engine::Node* hud = game.getChildByTag(game.style().menuTag); hud != nullptr && !hud->getChildren().empty()) {
            ++figures_.pauses;
            tapAt(centreOf(hud->getChildren().front()), 0);
            wait(30);
            return;
        }
    }
    aimAndShoot(*board);
}

// Returns a direction, not a point. Level 0 picks a random angle; the higher levels try a number
// of aims on a simulated wall, score each and take the best, with level 1 sometimes taking any of
// them.
Vec2 AutoPlayer::chooseAim(BoardLayer& board, Vec2 from) {
    if (level_ == 0) {
        const float low = ShotSearch::lowestAngle();
        // One of 10001 even steps from 0 to 1, both included, so the angle runs from the lowest
        // one on the right to its mirror image on the left.
        const float t = static_cast<float>(random_.next() % 10001) / 10000.f;
        return ShotSearch::aimAt(low + t * (static_cast<float>(M_PI) - 2.f * low));
    }
    BoardCore& core = board.core();
    OpenField open(board.shotLeft(), board.shotRight());
    // Declared outside the if block because field refers to this object for the rest of the
    // method.
    std::unique_ptr<PuzzleShotField> stage;
    if (const auto* puzzle = dynamic_cast<const PuzzleGameLayer*>(&board)) {
        stage = std::make_unique<PuzzleShotField>(*puzzle, board.getActiveBall()->getBoundingBox().size);
    }
    const ShotField& field = stage != nullptr ? static_cast<const ShotField&>(*stage) : open;
    ShotSearch search(core.rules(), core.geometry(), field);
    // The search works on a copy of the wall, so trying shots leaves the real eggs alone.
    search.setWall(WallEgg::copyOf(core.list()));
    const BallColor kind = board.getActiveBall()->getBallColor();
    const float danger = board.scenery().dangerLineY();
    const float pitch = core.geometry().rowPitch;
    // Number of aims tried, by level. Level 0 has returned above, so its entry is not used.
    static constexpr int kAims[] = {1, 6, 18, 48};
    std::vector<Vec2> aims = ShotSearch::spreadAims(kAims[level_]);
    std::vector<std::pair<float, Vec2>> scored;
    for (const Vec2& aim : aims) {
        scored.emplace_back(scoreForPlay(search.tryShot(from, kind, aim, false), danger, pitch), aim);
    }
    auto best = std::max_element(scored.begin(), scored.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
    if (level_ == 3) {
        // Refine around the best spread aim.
        const float centre = std::atan2(best->second.y, best->second.x);
        // 48 aims have 47 gaps between them, so this is the angle from one aim to the next. The
        // loop tries four fifths of it to either side in steps of a fifth, eight more shots in
        // all; the centre is skipped because it is already scored.
        const float step = (static_cast<float>(M_PI) - 2.f * ShotSearch::lowestAngle()) / 47.f;
        std::pair<float, Vec2> refined = *best;
        for (int i = -4; i <= 4; ++i) {
            if (i == 0) continue;
            const Vec2 aim = ShotSearch::aimAt(centre + static_cast<float>(i) * step / 5.f);
            const float score = scoreForPlay(search.tryShot(from, kind, aim, false), danger, pitch);
            // A strict comparison keeps the original aim unless a neighbour really does better.
            if (score > refined.first) refined = {score, aim};
        }
        return refined.second;
    }
    if (level_ == 1 && chance(25)) return scored[static_cast<size_t>(random_.next()) % scored.size()].second;
    return best->second;
}

void AutoPlayer::aimAndShoot(BoardLayer& board) {
    BallSprite* ball = board.getActiveBall();
    if (ball == nullptr) return;
    const Vec2 from = ball->getPosition();
    const Vec2 pivot = board.getPivot();
    const float half = board.visibleSize().width * 0.5f;
    // Pressing at the middle, high above the slingshot, leaves the egg at rest; the release then points
    // from the egg along the aim.
    const Vec2 press(half, std::max(from.y, pivot.y) + 3.f * board.core().geometry().rowPitch);
    const Vec2 aim = chooseAim(board, from);
    // The release must lie far enough along the aim to end above the pivot. With the egg 98 below
    // it and aim.y 0.5, the reach is 100 / 0.5 = 200 and the release ends 2 above the pivot. The
    // floor of 0.25 keeps a nearly flat aim from stretching the reach without bound.
    const float reach = std::max(160.f, (pivot.y + 2.f - from.y) / std::max(aim.y, 0.25f));
    const Vec2 release = from + aim * reach;
    const uint64_t hold = static_cast<uint64_t>(between(4, 12));
    // The finger is on the screen: a board drawn smaller on a short screen takes its points back into its own.
    touches_.push_back({frame_, static_cast<int>(engine::TouchPhase::Began), board.convertToWorldSpace(press)});
    touches_.push_back({frame_ + hold, static_cast<int>(engine::TouchPhase::Ended), board.convertToWorldSpace(release)});
    ++figures_.shots;
    ++shotsThisGame_;
    // Counts the hold time in, so the pause after the release is 6 to 25 frames whatever the
    // length of the press.
    wait(static_cast<int>(hold) + between(6, 25));
}

}  // namespace host
