/*
 * Keeps 256 bits of state that Seed fills and Next steps. The other draws map one Next result onto
 * their range, so results depend on the seed and the order of calls.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// k must be 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

// SplitMix advances `seed` on each call, so the four words differ and the state is never all zero,
// where Next would stick.
void Random::Seed(uint64_t seed) {
    for (uint64_t& s : m_state)
        s = SplitMix(seed);
}

// xoshiro256**
uint64_t Random::Next() {
    const uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
    const uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = Rotl(m_state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so the sequence does not move.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift; the tiny bias for spans near 2^32 does not matter here.
    const uint64_t r = (Next() >> 32) * span >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 bits fit a float exactly; the largest gives 1.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

double Random::NextDouble() {
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

} // namespace engine
