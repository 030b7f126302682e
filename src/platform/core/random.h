#pragma once
// The engine's one seedable random source.
// Float ranges include both ends; integer ranges exclude the upper end.

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { SetSeed(seed); }

  void SetSeed(uint64_t seed);

  // A uniform float in [min, max], both ends included. Swapped bounds are accepted.
  float Range(float min, float max);
  // A uniform integer in [min, max), the upper end excluded; returns min when max <= min.
  int Range(int min, int max);
  // A uniform float in [0, 1], both ends included.
  float Value();
  // 32 uniformly random bits.
  uint32_t NextBits();

 private:
  uint64_t state_[2] = {};
};

}  // namespace engine
