#include "engine/Random.h"

namespace engine {

namespace {
constexpr int kWords = 31;
constexpr int kSeparation = 3;
constexpr int kWarmUp = 10 * kWords;
}  // namespace

void Random::seed(uint32_t seed) {
    if (seed == 0) seed = 1;
    words_[0] = seed;
    // Each word is 16807 × the one before modulo 2^31 − 1, by Schrage's method. The seed enters as a signed
    // 32-bit word, as in the C library, so seeds from 2^31 on give that library's sequences too.
    int32_t word = static_cast<int32_t>(seed);
    for (int i = 1; i < kWords; ++i) {
        const int64_t hi = word / 127773;
        const int64_t lo = word % 127773;
        word = static_cast<int32_t>(16807 * lo - 2836 * hi);
        if (word < 0) word += 2147483647;
        words_[i] = static_cast<uint32_t>(word);
    }
    front_ = kSeparation;
    rear_ = 0;
    for (int i = 0; i < kWarmUp; ++i) next();
}

int Random::next() {
    words_[front_] += words_[rear_];
    const int draw = static_cast<int>(words_[front_] >> 1);
    front_ = front_ + 1 == kWords ? 0 : front_ + 1;
    rear_ = rear_ + 1 == kWords ? 0 : rear_ + 1;
    return draw;
}

Random& Random::shared() {
    static Random source;
    return source;
}

}  // namespace engine
