// The engine's random source repeats the C library's sequences (seeded replays stay as they were), and is
// its own: draws from the C library in between do not move it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Random.h"

namespace {

TEST(Random, GivesTheCLibrarySequenceOfEachSeed) {
    // 0 counts as 1; seeds at and above 2^31 take the C library's path through the first word.
    for (unsigned seed : {0u, 1u, 7u, 20241223u, 2147483647u, 2147483648u, 4294967295u}) {
        SCOPED_TRACE(seed);
        engine::Random random(seed);
        std::srand(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(random.next(), std::rand()) << "draw " << i;
    }
}

TEST(Random, ReseedingStartsOverAndOtherDrawsDoNotMoveIt) {
    engine::Random random(7);
    const int first = random.next();
    const int second = random.next();
    random.seed(7);
    std::srand(99);
    for (int i = 0; i < 10; ++i) std::rand();
    EXPECT_EQ(random.next(), first);
    EXPECT_EQ(random.next(), second);
    // A fresh source is seeded with 1, as the C library's is before any seed.
    EXPECT_EQ(engine::Random().next(), engine::Random(1).next());
}

}  // namespace
