#include "framework/services/collections/MathHelper.h"

#include "engine/host/Random.h"

namespace pulselane::MathHelper {

int GetRandomIndex(std::span<const int> muls) {
  const int draw = Random::Range(1, 101);
  MinAndMax range;
  for (int index = 0; index < std::ssize(muls); ++index) {
    range = {range.max, range.max + muls[index]};
    if (range.min <= draw && draw <= range.max) return index;
  }
  return -1;
}

}  // namespace pulselane::MathHelper
