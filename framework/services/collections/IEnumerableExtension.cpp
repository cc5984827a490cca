/*
 * Backs the collection templates with the parts that need no type parameter: the exception for a
 * bad index, the random draws and a small demonstration. The weighted draw clamps its total to the
 * int range before RandomIndexBelow, which narrows its argument to int.
 */
#include "framework/services/collections/IEnumerableExtension.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string>

#include <fmt/format.h>

#include "base/Debug.h"
#include "engine/host/Random.h"

namespace pulselane {

void detail::ThrowBadIndex(int index) {
  throw ArgumentOutOfRangeError(fmt::format("The index {} is outside the collection.", index));
}

int detail::RandomIndexBelow(std::ptrdiff_t count) { return Random::Range(0, static_cast<int>(count)); }

int IEnumerableExtension::GetRandomWithPower(std::span<const int> powers) {
  // Kept on purpose: summed wide, so that no weights can overflow the sum; a total beyond an int draws from the whole
  // int range.
  const std::int64_t total = std::accumulate(powers.begin(), powers.end(), std::int64_t{0});
  const std::int64_t draw = detail::RandomIndexBelow(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
  std::int64_t before = 0;
  for (int index = 0; index < std::ssize(powers); ++index) {
    const std::int64_t after = before + powers[index];
    // Both ends count, so a draw on a shared boundary goes to the earlier weight: with weights 2
    // and 3, draws 0 to 2 give index 0, and 3 and 4 give index 1.
    if (before <= draw && draw <= after) return index;
    before = after;
  }
  Debug::LogError("权值范围计算错误！");
  return -1;
}

void IEnumerableExtension::Example() {
  const std::vector<std::string> words = {"one", "two"};
  ForEach(words, [](const std::string& word) { Debug::Log(word); });
  ForEachReverse(words, [](const std::string& word) { Debug::Log(word); });

  const std::map<int, int> first = {{1, 2}};
  const std::map<int, int> second = {{3, 4}};
  ForEach(first, [](int key, int value) { Debug::Log(fmt::format("key:{0},value:{1}", key, value)); });
  // Merge works on a copy of its first argument, so first keeps its one entry.
  ForEach(Merge(first, second), [](int key, int value) { Debug::Log(fmt::format("{0}:{1}", key, value)); });
}

}  // namespace pulselane
