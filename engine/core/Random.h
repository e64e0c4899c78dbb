#pragma once
// The one seeded random engine. Our own uniform mapping (not the standard distributions, whose
// results differ between standard libraries) keeps seeded runs identical on every platform.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t Next();                               // 64 random bits
    int Range(int minInclusive, int maxExclusive); // empty range returns minInclusive
    float Range(float minInclusive, float maxInclusive);
    float Value();       // [0, 1]
    double NextDouble(); // [0, 1)

    // The engine-wide instance every system draws from (seeded by --seed).
    static Random& Shared();

private:
    uint64_t m_state[4] = {};
};

} // namespace engine
