#include "platform/core/random.h"

#include <algorithm>

namespace engine {

namespace {
// splitmix64 spreads one seed over the generator's whole state.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::SetSeed(uint64_t seed) {
  state_[0] = SplitMix(seed);
  state_[1] = SplitMix(seed);
}

// xorshift128+: small, fast and identical on every platform, so runs replay exactly.
uint32_t Random::NextBits() {
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return uint32_t((state_[1] + s0) >> 32);
}

float Random::Value() {
  // 2^24 + 1 evenly spaced values from 0 to 1 inclusive.
  constexpr uint32_t kSteps = 1u << 24;
  const uint32_t draw = NextBits() % (kSteps + 1);
  return float(draw) / float(kSteps);
}

float Random::Range(float min, float max) {
  // In float, min + (max - min) * t can round past either end, misses max at t = 1 and overflows
  // for wide ranges. Double holds every float difference without overflow; the clamp catches the
  // rare bound pair whose difference does not round-trip exactly.
  const double value = double(min) + (double(max) - double(min)) * double(Value());
  return std::clamp(float(value), std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const int64_t span = int64_t(max) - int64_t(min);
  // Two draws keep the modulo bias negligible for any span that fits an int.
  const uint64_t wide = (uint64_t(NextBits()) << 32) | NextBits();
  return int(int64_t(min) + int64_t(wide % uint64_t(span)));
}

}  // namespace engine
