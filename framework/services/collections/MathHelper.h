#pragma once

#include <cstdint>
#include <span>

/// Chance by percentages.
namespace pulselane::MathHelper {

/// The draws that one weight wins, both ends included.
struct MinAndMax {
  MinAndMax() = default;
  MinAndMax(int min, int max) : min(min), max(max) {}

  int min = 0;
  int max = 0;
};

/// An index, each with its weight as its chance in percent; -1 for the chance that they leave over.
int GetRandomIndex(std::span<const int> muls);

}  // namespace pulselane::MathHelper
