// The hooks the stage boards answer, on a test board that answers them: a board with nothing to deal keeps
// its next egg and puts no copy in the slingshot, and a board that drops its own floating eggs gets each
// egg cut loose, out of the wall, instead of the usual fall.

#include <gtest/gtest.h>

#include <vector>

#include "board/BallSprite.h"
#include "modes/support/EndlessFixture.h"

namespace {

class HookBoard : public TestGameLayer {
public:
    static HookBoard* create() { return engine::createRef<HookBoard>(); }
    bool dealing = true;
    bool ownFalls = false;
    std::vector<BallSprite*> dropped;

protected:
    bool canDeal() const override { return dealing; }
    void dropFloatingEgg(BallSprite& egg) override {
        if (!ownFalls) return TestGameLayer::dropFloatingEgg(egg);
        dropped.push_back(&egg);
    }
};

class BoardHooks : public EndlessFixture {
protected:
    HookBoard* makeHookBoard() {
        HookBoard* board = HookBoard::create();
        scene()->addChild(board, 2, 2);
        board->onGameStart();
        stepFrames(1);
        board_ = board;
        return board;
    }
    // A red pair hanging from the top row with a green under it: a third red breaks the pair and cuts the
    // green loose.
    BallSprite* loadHangingGreen() {
        const std::vector<BallSprite*> eggs = board_->loadPicture(21, {
            "b . . . . . . . .",
            " r r . . . . . .",
            ". . g . . . . . .",
        });
        return eggs.back();
    }
};

TEST_F(BoardHooks, ABoardWithNothingToDealKeepsItsNextEgg) {
    for (bool dealing : {true, false}) {
        SCOPED_TRACE(dealing ? "dealing" : "nothing to deal");
        HookBoard* board = makeHookBoard();
        board->dealing = dealing;
        BallSprite* next = board->getNextBall();
        shootAt({187.5f, 600.f});
        stepFrames(12);  // the next egg has jumped into the slingshot; the shot still flies
        EXPECT_EQ(board->getNextBall() == next, !dealing);
        EXPECT_EQ(board->getLoadedCopy() != nullptr, dealing);
        board->removeFromParent();
    }
}

TEST_F(BoardHooks, ABoardCanDropItsFloatingEggsItsOwnWay) {
    for (bool ownFalls : {false, true}) {
        SCOPED_TRACE(ownFalls ? "own falls" : "the usual fall");
        HookBoard* board = makeHookBoard();
        board->ownFalls = ownFalls;
        BallSprite* green = loadHangingGreen();
        const engine::Vec2 at = green->getPosition();
        engine::RefPtr<BallSprite> keep(green);
        board->landActiveAt(BallKind::Red, 1, 19);
        EXPECT_FALSE(board->core().list().contains(green));
        stepFrames(120);
        if (ownFalls) {
            EXPECT_EQ(board->dropped, std::vector<BallSprite*>{green});
            EXPECT_EQ(green->getParent(), board);
            EXPECT_EQ(green->getPosition(), at);
        } else {
            EXPECT_TRUE(board->dropped.empty());
            EXPECT_EQ(green->getParent(), nullptr);  // it fell off the screen and went
        }
        board->removeFromParent();
    }
}

}  // namespace
