/*
 * Checks OrderedMap against a plain vector of pairs that goes through the same random steps, then
 * the ways to insert. The fixed seed makes each run repeat the same steps.
 */
#include <random>

#include <gtest/gtest.h>

#include "base/collections/OrderedMap.h"

namespace pulselane {
namespace {

TEST(OrderedMap, AgreesWithAListWhileItGrowsAndShrinks) {
  using Entry = std::pair<int, int>;
  std::mt19937 random(1);
  OrderedMap<int, int> map;
  std::vector<Entry> model;
  for (int step = 0; step < 4000; ++step) {
    // The 80 possible keys are multiples of 1024 and share their ten low bits, which provokes
    // collisions in a table that picks slots by those bits.
    const int key = static_cast<int>(random() % 80) * 1024;
    const auto known = std::ranges::find(model, key, &Entry::first);
    ASSERT_EQ(map.contains(key), known != model.end());

    const bool growing = step / 400 % 2 == 0;
    if (growing) {
      map[key] = step;
      (known == model.end() ? model.emplace_back() : *known) = {key, step};
    } else if (map.erase(key) == 1) {
      model.erase(known);
    }
    ASSERT_EQ(std::vector<Entry>(map.begin(), map.end()), model);
  }
}

TEST(OrderedMap, InsertKeepsAndAssignReplacesInPlace) {
  OrderedMap<std::string, int> map{{"b", 1}, {"a", 2}};
  EXPECT_FALSE(map.emplace("b", 3).second);
  EXPECT_EQ(map.at("b"), 1);
  map.insert_or_assign("b", 4);
  EXPECT_EQ(map, (OrderedMap<std::string, int>{{"b", 4}, {"a", 2}}));
  EXPECT_THROW(map.at("c"), KeyNotFoundError);
}

}  // namespace
}  // namespace pulselane
