#pragma once
#include <cstdint>

namespace Engine {

// Xorshift128 generator with the ranges the game uses. Deterministic for a seed
// on every platform (no std distributions).
class Rng {
public:
    explicit Rng(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextU32();
    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1].
    float Value();

private:
    uint32_t s_[4];
};

// Two streams: the simulation stream drives every game rule; the looks stream
// drives cosmetic effects so adding an effect never changes a simulation.
class Random {
public:
    explicit Random(uint32_t seed = 1) : sim_(seed), looks_(seed ^ 0x9E3779B9u) {}
    Rng& Sim() { return sim_; }
    Rng& Looks() { return looks_; }
    void Seed(uint32_t seed) { sim_.Seed(seed); looks_.Seed(seed ^ 0x9E3779B9u); }

private:
    Rng sim_;
    Rng looks_;
};

}  // namespace Engine
