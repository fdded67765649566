/*
 * Resolves a shot that has reached the wall, from joining the list to reloading the slingshot.
 * snapActiveBall drives it: the egg is appended, a blast or group break takes eggs out of the
 * list, and the floating search then runs on what remains. Bonus effects found during the break
 * are only noted, and applied once the wall is settled. The multiplier, the badge and the dynamite
 * flag outlive a landing; timed callbacks on the board and its children reset some of this state
 * later.
 */
#include "board/Landing.h"

#include "board/BallSprite.h"
#include "board/BoardLayer.h"
#include "board/LandingScore.h"
#include "board/NodeKit.h"
#include "board/Scenery.h"
#include "board/Slingshot.h"
#include "board/TankSheet.h"
#include "common/FShake.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "services/Vibrator.h"
#include "state/GameManager.h"
#include "state/RKMachine.h"

using engine::Vec2;

// The window length and the dynamite rule are read from the board's rules once, here.
Landing::Landing(BoardLayer& board)
    : board_(board), combo_(board.core().rules().comboWindow(), board.core().rules().comboArmsDynamite()) {}

void Landing::stepComboAndScore(float dt) {
    combo_.tick(dt);
    const int shown = board_.shownScore();
    const int next = score_.updateScore(dt, shown);
    if (next != shown) board_.showScore(next);
}

void Landing::addScore(int points) { score_.addScore(points, board_.shownScore()); }

void Landing::addExplosion(Vec2 at, float scale) {
    engine::Sprite* explosion = NodeKit::frameSprite("Explosion_1.png");
    explosion->setPosition(at);
    explosion->setScale(scale);
    const int z = board_.layout().explosion;
    board_.addChild(explosion, z, z);
    engine::Animate* frames = RKMachine::createAnimate("Explosion_%d.png", 1, 15, 0.075f);
    explosion->runAction(engine::Sequence::create(frames, engine::RemoveSelf::create()));
}

void Landing::blast(BallSprite& dynamite, Report& report, int& base) {
    BoardCore& core = board_.core();
    // The loop walks its own vector, because removing eggs while walking the list's eggs() is not
    // allowed.
    const std::vector<BoardEgg*> reach = core.blastReach(dynamite);
    int index = 0;
    for (BoardEgg* egg : reach) {
        // At most three break sounds start, however many eggs the blast reaches.
        if (index++ < 3) NodeKit::playEffect("SE_BreakEgg.mp3");
        core.list().remove(egg);
        static_cast<BallSprite*>(egg)->breakEggAnimation(1.05f, true, false);
    }
    NodeKit::playEffect("SE_Explode.mp3");
    SystemHelper::Vibrator::makeVibrateLight();
    addExplosion(dynamite.getPosition(), 3.f);
    base = LandingScore::kBlastPoints;
    report.blasted = true;
}

// Returns how many shaking eggs hatched, for the caller's points. pushUp and badge are only
// written when a marked egg is found, so the caller must initialise them.
int Landing::breakGroup(const std::vector<BoardEgg*>& group, bool& pushUp, int& badge) {
    int hatchlings = 0;
    if (board_.hatchesShakingEggs()) {
        for (BoardEgg* egg : group) {
            if (!egg->getIsShaking()) continue;
            ++hatchlings;
            GameManager* game = GameManager::getInstance();
            game->setBabiesHatched(game->getBabiesHatched() + 1);
        }
    }
    calculateCombo();
    if (TankSheet* companion = board_.scenery().companion()) companion->shot(static_cast<int>(group.size()));
    NodeKit::playEffect("SE_Explosion.mp3");
    int index = 0;
    for (BoardEgg* egg : group) {
        if (index++ < 3) NodeKit::playEffect("SE_BreakEgg.mp3");
        const BallBonus bonus = egg->getBallBonus();
        if (bonus == BallMarking::PushUp) pushUp = true;
        if (bonus >= BallMarking::FirstMultiplier && bonus <= BallMarking::LastMultiplier) {
            // Takes effect at once, so this egg and the ones after it in the group animate with
            // the new multiplier, while earlier ones used the old. With two multiplier eggs in a
            // group, the later one wins.
            multiplier_ = bonus;
            badge = bonus;
        }
        // Leaving the list now, not when the animation ends, lets the floating search that follows
        // see the wall without this egg.
        board_.core().list().remove(egg);
        auto* sprite = static_cast<BallSprite*>(egg);
        addExplosion(sprite->getPosition(), 1.45f);
        sprite->breakEggAnimation(1.05f, true, multiplier_ != 1);
    }
    return hatchlings;
}

void Landing::dropFloating(const std::vector<BoardEgg*>& floating) {
    for (BoardEgg* egg : floating) {
        board_.core().list().remove(egg);
        board_.dropFloatingEgg(*static_cast<BallSprite*>(egg));
    }
}

void Landing::pushWallUp() {
    // Must come before the shake below is started, or it would stop that too. The shake's closing
    // callback is what clears wallRising_.
    board_.stopAllActions();
    wallRising_ = true;
    SystemHelper::Vibrator::makeVibrateSuperLight();
    board_.runAction(engine::Sequence::create(FShake::actionWithDuration(2.f, 1.f),
                                              engine::CallFunc::create([this] { wallRising_ = false; })));
    NodeKit::after(&board_, 0.25f, [] { NodeKit::playEffect("SE_MoveUp.mp3"); });
}

void Landing::showMultiplierBadge(int multiplier) {
    multiplier_ = multiplier;
    if (badge_ != nullptr) {
        badge_->removeFromParent();
        badge_ = nullptr;
    }
    const std::string picture = NodeKit::frameName("bonus_view_%02d.png", multiplier);
    badge_ = NodeKit::frameSprite(picture);
    badge_->setAnchorPoint({1.25f, 0.5f});
    const int z = board_.layout().badge;
    const engine::Size size = badge_->getContentSize();
    badge_->setPosition(2.f * size.width, board_.scenery().dangerLineY() + 0.5f * size.height);
    badge_->setOpacity(0);
    // The badge turns about an anchor beyond its own edge (x = 1.25 widths) while the child turns
    // back at the same rate. The two rotations cancel, so the child's picture circles without
    // tilting.
    badge_->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.f, 360.f)));
    engine::Sprite* spinner = NodeKit::frameSprite(picture);
    spinner->setPosition(size.width * 0.5f, size.height * 0.5f);
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.f, -360.f)));
    badge_->addChild(spinner);
    board_.addChild(badge_, z, z);
    badge_->setScale(0.1f);
    engine::Sprite* self = badge_;
    // The multiplier returns to 1 after 0.1 + 20 = 20.1 s, just before the badge shrinks away.
    badge_->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.5f), engine::DelayTime::create(20.f),
        engine::CallFunc::create([this] { multiplier_ = 1; }), engine::ScaleTo::create(0.1f, 0.f),
        engine::CallFunc::create([this, self] {
            // A newer badge may have taken the pointer by then; only a pointer to this badge is
            // cleared.
            if (badge_ == self) badge_ = nullptr;
        }),
        engine::RemoveSelf::create()));
}

void Landing::dynamiteShake() {
    board_.runAction(FShake::actionWithDuration(0.3f, 5.f));
    // On a visible height of 800 each egg still listed rises by 120.
    const float rise = 0.15f * board_.visibleSize().height;
    for (BoardEgg* egg : board_.core().list().eggs()) {
        static_cast<BallSprite*>(egg)->runAction(engine::EaseSineOut::create(engine::MoveBy::create(0.25f, Vec2(0.f, rise))));
    }
}

void Landing::showPointsLabel(int total, Vec2 at) {
    engine::Label* label =
        engine::Label::createWithTTF(LandingScore::labelText(total, multiplier_), "CarterOne.ttf", 23);
    // Without a label only the display is skipped; snapActiveBall has already awarded the points.
    if (label == nullptr) return;
    const int z = board_.layout().pointsLabel;
    label->setPosition(at);
    label->setScale(1.5f);
    board_.addChild(label, z, z);
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.9f, Vec2(0.f, 6.f)),
                              engine::Sequence::create(engine::TintTo::create(0.3f, 251, 0, 0),
                                                       engine::TintTo::create(0.3f, 0, 255, 0),
                                                       engine::TintTo::create(0.3f, 0, 0, 255))),
        engine::RemoveSelf::create()));
}

void Landing::armDynamite() {
    NodeKit::playEffect("SE_Thunderbolt.mp3");
    SystemHelper::Vibrator::makeVibrateSuperLight();
    board_.pauseTouches();
    // Cleared before anything else can return, so one ninth combo arms one time.
    dynamiteReady_ = false;
    BallSprite* loaded = board_.sling().activeBall();
    // With nothing loaded there is no flash to resume the touches later, so they are resumed here.
    if (loaded == nullptr) {
        board_.resumeTouches();
        return;
    }
    loaded->transformToBoom();
    const BoardLayer::Layout z = board_.layout();
    engine::Sprite* bolt = NodeKit::frameSprite("bolt.png");
    bolt->setPosition(loaded->getPositionX(), loaded->getPositionY() + 1.25f * bolt->getContentSize().height);
    board_.addChild(bolt, z.bolt, z.bolt);
    bolt->runAction(engine::Blink::create(1.24f, 5));
    engine::LayerColor* black = engine::LayerColor::create(engine::Color4B::BLACK);
    engine::LayerColor* white = engine::LayerColor::create(engine::Color4B::WHITE);
    board_.addChild(black, z.flash, z.flash);
    board_.addChild(white, z.flash, z.flash);
    // The white layer's blink is the clock for the whole effect: after 0.75 s its callback gives
    // touches back and removes the black layer and the bolt, whose own 1.24 s blink is cut short.
    white->runAction(engine::Sequence::create(engine::Blink::create(0.75f, 3), engine::CallFunc::create([this, black, bolt] {
        board_.resumeTouches();
        black->removeFromParent();
        bolt->removeFromParent();
    }),
                                              engine::RemoveSelf::create()));
}

void Landing::calculateCombo() {
    GameManager* game = GameManager::getInstance();
    int best = game->getBestComboName();
    // Works on a local copy of the best combo, which is written back whether or not it was raised.
    const ComboBreak result = combo_.calculateCombo(best);
    game->setBestComboName(best);
    if (result.sound != nullptr) {
        const std::string sound = result.sound;
        NodeKit::after(announcer(), ComboCounter::kAnnounceDelay, [sound] { NodeKit::playEffect(sound); });
    }
    if (result.vibrateLight) SystemHelper::Vibrator::makeVibrateLight();
    if (result.vibrateSuperLight) SystemHelper::Vibrator::makeVibrateSuperLight();
    // Only noted here: the arming waits until snapActiveBall has reloaded, because it transforms
    // the newly loaded ball.
    if (result.armsDynamite) dynamiteReady_ = true;
}

engine::Node* Landing::announcer() {
    if (announcer_ == nullptr) {
        announcer_ = engine::Node::create();
        board_.addChild(announcer_);
    }
    return announcer_;
}

void Landing::snapActiveBall() {
    Slingshot& sling = board_.sling();
    BallSprite* egg = sling.activeBall();
    if (egg == nullptr || board_.isGameEnded()) return;
    egg->snaped();
    // A void shot never joins the list and leaves the combo alone; the slingshot simply reloads.
    if (board_.isVoidShot(*egg)) {
        egg->removeFromParent();
        sling.forgetShot();
        sling.replaceActiveBall();
        return;
    }
    NodeKit::playEffect("SE_Button_1.mp3");
    BoardCore& core = board_.core();
    // Appended before the searches, so that they run on a wall that includes the new egg.
    core.list().append(egg);

    Report report;
    report.egg = egg;
    int base = 0;
    bool pushUp = false;
    int badge = 0;
    if (egg->getBallColor() == BallKind::Dynamite) {
        blast(*egg, report, base);
    } else {
        const std::vector<BoardEgg*> group = core.getListCluster(*egg, true, true);
        report.groupSize = static_cast<int>(group.size());
        // Too small to break. If the neighbour found of the same kind is not yet marked explosive,
        // the landed egg gets the mark.
        if (group.size() < 3) {
            if (BoardEgg* same = core.firstNeighbourOfKind(*egg); same != nullptr && !same->getIsAddExplosive()) {
                egg->addExplosive();
            }
        } else {
            report.groupBroke = true;
            const int hatchlings = breakGroup(group, pushUp, badge);
            base = LandingScore::groupPoints(static_cast<int>(group.size()), hatchlings);
        }
    }

    // Runs after every kind of landing, and only after the removals above, since those can cut
    // eggs off from the ceiling.
    const std::vector<BoardEgg*> floating = core.getListFloatingBalls();
    report.floating = static_cast<int>(floating.size());
    dropFloating(floating);

    const float p = core.geometry().rowPitch;
    // With a row pitch of 40 the egg breaks when more than 50 below the danger line. The list
    // check skips an egg that the group, the blast or the fall has already taken out.
    if (egg->getPositionY() < board_.scenery().dangerLineY() - 1.25f * p && core.list().contains(egg)) {
        core.list().remove(egg);
        egg->breakEggAnimation(1.05f, true, false);
    }
    // report.total is still 0 at this call; afterReload is the one that sees the points.
    board_.afterLandingResolved(report);
    if (pushUp) pushWallUp();
    if (badge > 1) showMultiplierBadge(badge);
    if (report.blasted) dynamiteShake();

    // A landing that broke and dropped nothing totals 0 and shows no label.
    report.total = base + LandingScore::kFloatingPoints * report.floating;
    if (report.total > 0) {
        board_.winPoints(report.total);
        showPointsLabel(report.total, egg->getPosition());
    }
    // Must precede armDynamite, which turns whatever ball is loaded at that moment into dynamite.
    sling.replaceActiveBall();
    if (dynamiteReady_) armDynamite();
    board_.afterReload(report);
}
