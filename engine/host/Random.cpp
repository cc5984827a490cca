/*
 * Draws every number from one shared 64-bit Mersenne Twister and maps its raw output by hand, so
 * results depend only on the seed and the order of calls.
 */
#include "engine/host/Random.h"

#include <random>

#include "base/Global.h"

// The standard's distributions differ between libraries; its generators do not.
namespace pulselane::Random {
namespace {

std::mt19937_64& Generator() { return Global<std::mt19937_64>::Get(); }

}  // namespace

void Seed(std::uint64_t seed) { Generator().seed(seed); }

// The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24.
float Value() { return static_cast<float>(Generator()() >> 40) * 0x1p-24f; }

float Range(float min, float max) { return min + (max - min) * Value(); }

int Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(std::int64_t{max} - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Generator()() % span));
}

}  // namespace pulselane::Random
