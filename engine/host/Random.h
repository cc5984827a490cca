#pragma once

#include <cstdint>

/// The application's random numbers. One seed gives one sequence, on every machine. Main thread only.
namespace pulselane::Random {

void Seed(std::uint64_t seed);

/// From 0 up to, but not including, 1.
float Value();

/// From `min` to `max`.
float Range(float min, float max);

/// From `min` up to, but not including, `max`; `min` when there is nothing between them.
int Range(int min, int max);

}  // namespace pulselane::Random
