#pragma once
// A seedable source of random numbers of its own, so that a replay cannot be thrown off by a library that
// draws from the C library's generator. Its draws are those of glibc's rand() seeded the same way (the
// additive generator with 31 words of state), so a seed gives the sequence it always gave.

#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr int kMax = 2147483647;

    explicit Random(uint32_t start = 1) { seed(start); }
    // Starts the sequence again from `seed` (0 counts as 1, as in the C library).
    void seed(uint32_t seed);
    // A draw in 0 .. kMax.
    int next();

    // The process's shared source, behind every random draw of a game.
    static Random& shared();

private:
    uint32_t words_[31] = {};
    int front_ = 0;  // the word added to
    int rear_ = 0;   // the word 3 places behind it, round the ring
};

}  // namespace engine
