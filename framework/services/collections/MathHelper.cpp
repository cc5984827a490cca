#include "framework/services/collections/MathHelper.h"

#include <algorithm>
#include <vector>

#include "engine/host/Random.h"

namespace pulselane::MathHelper {

int GetRandomIndex(std::span<const int> muls) {
  std::vector<MinAndMax> ranges;
  ranges.reserve(muls.size());
  int sum = 0;
  for (const int weight : muls) {
    // Kept on purpose: past 100 no draw can reach a range, so the sums stop there rather than overflow.
    const int next = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{sum} + weight, INT32_MIN, 101));
    ranges.emplace_back(sum, next);
    sum = next;
  }
  const int draw = Random::Range(1, 101);
  for (int index = 0; index < std::ssize(ranges); ++index) {
    if (ranges[index].min <= draw && draw <= ranges[index].max) return index;
  }
  return -1;
}

}  // namespace pulselane::MathHelper
