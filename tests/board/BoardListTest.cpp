#include <gtest/gtest.h>

#include <random>

#include "support/BoardFixture.h"

namespace {

// The neighbour query as a plain walk over the list, the way the rules state it.
std::vector<BoardEgg*> walkNeighbours(const BoardList& list, const BoardEgg& egg, float radius) {
    std::vector<BoardEgg*> out;
    for (BoardEgg* other : list.eggs()) {
        if (other->sameCell(egg)) continue;
        if (other->eggPosition().distance(egg.eggPosition()) <= radius) out.push_back(other);
    }
    return out;
}

// The first egg of the walk closer than `within`.
BoardEgg* walkFirstTouching(const BoardList& list, engine::Vec2 point, float within) {
    for (BoardEgg* other : list.eggs()) {
        if (other->eggPosition().distance(point) < within) return other;
    }
    return nullptr;
}

// A random board that moves and loses eggs, its index asked against the walk; `strayX`, when not 0, puts one
// egg that far away, past any grid of buckets.
void checkTheIndexAgainstTheWalk(float strayX) {
    std::mt19937 random(11);
    std::vector<std::unique_ptr<PlainEgg>> eggs;
    BoardList list;
    for (int i = 0; i < 400; ++i) {
        // Loose positions, some exactly on bucket edges, cells that collide now and then.
        float x = static_cast<float>(random() % 400) - 10.f;
        float y = static_cast<float>(random() % 900);
        auto egg = std::make_unique<PlainEgg>(static_cast<BallColor>(random() % 4), engine::Vec2(x, y));
        egg->setMatrixIndex({static_cast<float>(random() % 9), static_cast<float>(random() % 30)});
        list.append(egg.get());
        eggs.push_back(std::move(egg));
    }
    if (strayX != 0.f) eggs[25]->setEggPosition({strayX, 300.f});
    const engine::Vec2 noCell(-1e9f, -1e9f);
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < eggs.size(); i += 7) list.remove(eggs[i].get());  // removal keeps the order
        for (auto& egg : eggs) egg->setEggPosition(egg->eggPosition() + engine::Vec2(0.f, -13.f));
        for (const auto& egg : eggs) {
            ASSERT_EQ(list.neighboursOf(*egg, 54.f), walkNeighbours(list, *egg, 54.f));
            ASSERT_EQ(list.anyAround(egg->eggPosition(), 54.f, egg->getMatrixIndex()), !walkNeighbours(list, *egg, 54.f).empty());
            const engine::Vec2 near = egg->eggPosition() + engine::Vec2(7.f, 11.f);
            ASSERT_EQ(list.firstAround(near, 54.f, noCell, 30.f), walkFirstTouching(list, near, 30.f));
        }
        eggs.erase(eggs.begin(), eggs.begin() + 20);  // destroyed eggs leave the list
    }
}

TEST(BoardList, IndexedNeighboursMatchTheWalkOnRandomBoardsThatMove) { checkTheIndexAgainstTheWalk(0.f); }

TEST(BoardList, IndexedNeighboursMatchTheWalkWhenAnEggStraysFarAway) {
    checkTheIndexAgainstTheWalk(3e7f);
    checkTheIndexAgainstTheWalk(-3e7f);
}

TEST(BoardList, RemovalKeepsTheOrderAndAppendGoesLast) {
    PlainEgg a, b, c, d;
    BoardList list;
    for (PlainEgg* e : {&a, &b, &c}) list.append(e);
    EXPECT_TRUE(list.remove(&b));
    EXPECT_FALSE(list.remove(&b));
    list.append(&d);
    list.append(&a);  // already on the list: stays where it is
    EXPECT_EQ(list.eggs(), (std::vector<BoardEgg*>{&a, &c, &d}));
    list.append(&b);
    EXPECT_EQ(list.eggs(), (std::vector<BoardEgg*>{&a, &c, &d, &b}));
    EXPECT_EQ(list.size(), 4u);
}

}  // namespace
