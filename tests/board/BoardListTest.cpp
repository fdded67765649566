#include <gtest/gtest.h>

#include <cmath>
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

// Eggs a hair inside and outside the reach (and the touch), all round a point, and points a hair above and
// below the band under the wall that is answered at once: the list must count them as the walk's distances
// do, by its first query after a move (a walk) and by the next ones (the index).
TEST(BoardList, EggsOnTheEdgeOfTheReachCountAsTheirDistanceSays) {
    const float reach = 54.f, touch = 34.2f;
    const engine::Vec2 centre(200.f, 300.f);
    std::vector<std::unique_ptr<PlainEgg>> eggs;
    BoardList list;
    for (float edge : {reach, touch}) {
        for (int k = 0; k < 16; ++k) {
            const float angle = static_cast<float>(k) * 0.3927f;
            for (int step = -2; step <= 2; ++step) {
                float at = edge;
                for (int ulp = 0; ulp < std::abs(step); ++ulp) at = std::nextafter(at, step < 0 ? 0.f : INFINITY);
                auto egg = std::make_unique<PlainEgg>(1, centre + engine::Vec2(std::cos(angle) * at, std::sin(angle) * at));
                egg->setMatrixIndex({static_cast<float>(eggs.size() % 9), static_cast<float>(eggs.size() / 9)});
                list.append(egg.get());
                eggs.push_back(std::move(egg));
            }
        }
    }
    PlainEgg probe(1, centre);
    probe.setMatrixIndex({-5.f, -5.f});
    const engine::Vec2 noCell(-1e9f, -1e9f);
    float lowest = INFINITY;
    for (const auto& egg : eggs) lowest = std::min(lowest, egg->eggPosition().y);
    std::vector<engine::Vec2> points{centre, centre + engine::Vec2(0.5f, -0.25f)};
    for (float below : {0.999f, 1.f, 1.0005f, 1.002f, 1.5f}) points.emplace_back(centre.x, lowest - below * reach);
    for (int moved = 0; moved < 2; ++moved) {
        for (auto& egg : eggs) egg->setEggPosition(egg->eggPosition());  // a move: the first query walks
        for (int query = 0; query < 2; ++query) {
            for (const engine::Vec2& point : points) {
                probe.setEggPosition(point);
                ASSERT_EQ(list.neighboursOf(probe, reach), walkNeighbours(list, probe, reach)) << point.y;
                ASSERT_EQ(list.firstAround(point, reach, noCell, touch), walkFirstTouching(list, point, touch)) << point.y;
                ASSERT_EQ(list.anyAround(point, reach, probe.getMatrixIndex()), !walkNeighbours(list, probe, reach).empty());
            }
        }
    }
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
