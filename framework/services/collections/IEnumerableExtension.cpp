#include "framework/services/collections/IEnumerableExtension.h"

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
  const std::int64_t total = std::accumulate(powers.begin(), powers.end(), std::int64_t{0});
  if (total <= 0 || !std::in_range<int>(total) || std::ranges::min(powers) < 0) {
    Debug::LogError("权值范围计算错误！");
    return -1;
  }
  int draw = detail::RandomIndexBelow(total);
  int index = 0;
  for (; draw >= powers[index]; ++index) draw -= powers[index];
  return index;
}

void IEnumerableExtension::Example() {
  const std::vector<std::string> words = {"one", "two"};
  ForEach(words, [](const std::string& word) { Debug::Log(word); });
  ForEachReverse(words, [](const std::string& word) { Debug::Log(word); });

  const std::map<int, int> first = {{1, 2}};
  const std::map<int, int> second = {{3, 4}};
  ForEach(first, [](int key, int value) { Debug::Log(fmt::format("key:{0},value:{1}", key, value)); });
  ForEach(Merge(first, second), [](int key, int value) { Debug::Log(fmt::format("{0}:{1}", key, value)); });
}

}  // namespace pulselane
