/*
 * Covers the collection helpers: weighted random choice, walking and cutting lists, merging
 * dictionaries, and enumerators that filter and convert. Random results are checked by drawing
 * many times and comparing the shares, the rest by exact contents. Many cases sit at the edge,
 * such as empty input, negative weights or a length beyond the end, and they separate what is
 * quietly ignored from what throws.
 */
#include <gmock/gmock.h>

#include "framework/services/collections/Enumerators.h"
#include "framework/services/collections/IEnumerableExtension.h"
#include "framework/services/collections/MathHelper.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane::IEnumerableExtension {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

/// How often each result comes up, as a fraction.
std::map<int, double> Shares(const std::function<int()>& draw) {
  constexpr int kDraws = 10'000;
  std::map<int, double> shares;
  for (int i = 0; i < kDraws; ++i) shares[draw()] += 1.0 / kDraws;
  return shares;
}

auto Share(int result, double share) { return Pair(result, DoubleNear(share, 0.02)); }

TEST(RandomChoice, FollowsTheWeightsWithBothBoundsOfEachRange) {
  HeadlessApp app;
  // Draws 0 to 3 against the ranges [0, 0], [0, 1], [1, 1] and [1, 4]: the first range that holds a draw wins it.
  const std::vector weights{0, 1, 0, 3};
  // Draw 0 goes to index 0, draw 1 to index 1, and draws 2 and 3 to index 3. Index 2 is never
  // reached, because the range before it already holds 1.
  EXPECT_THAT(Shares([&] { return GetRandomWithPower(weights); }),
              ElementsAre(Share(0, 0.25), Share(1, 0.25), Share(3, 0.5)));
  EXPECT_THAT(Shares([] { return GetRandomItem(std::array{4, 5}); }), ElementsAre(Share(4, 0.5), Share(5, 0.5)));
  // These weights are shares of 100: 30 and 20 leave 50, and that half of the draws chooses
  // nothing and gives -1.
  EXPECT_THAT(Shares([] {
                return MathHelper::GetRandomIndex(std::array{0, 30, 0, 20});
              }),
              ElementsAre(Share(-1, 0.5), Share(1, 0.3), Share(3, 0.2)));
  // The total of 1 is itself not drawn, so the draw is 0 and the first key wins despite its weight
  // of 0.
  EXPECT_EQ(GetRandomWithPower(std::map<char, int>{{'a', 0}, {'b', 1}}), 'a');

  // The draw is 0 for a total of 0 or less, and a range that starts at 0 holds it.
  const struct {
    std::vector<int> weights;
    int index;
  } odd[] = {{{0, 0}, 0}, {{5, -3}, 0}, {{-3}, -1}, {{}, -1}};
  for (const auto& [weights, index] : odd) EXPECT_EQ(GetRandomWithPower(weights), index) << weights.size();
  EXPECT_THROW(GetRandomWithPower(std::map<char, int>()), ArgumentOutOfRangeError);
  // The three are the lone -3, the empty list and the empty map. For lists the failure is the
  // index -1; a map has no such value to return and throws.
  EXPECT_EQ(app.Log.Count("权值范围计算错误！"), 3);
  EXPECT_THROW(GetRandomItem(std::vector<int>()), ArgumentOutOfRangeError);
}

TEST(Lists, MayChangeWhileTheyAreWalked) {
  std::vector list{1, 2};
  // The length is read anew at each step, so added elements are visited too: 1, 2 and 10 append
  // 10, 20 and 100, and the index limit stops the growth.
  ForEach(list, [&](int index, const int& element) {
    if (index < 3) list.push_back(element * 10);
  });
  EXPECT_THAT(list, ElementsAre(1, 2, 10, 20, 100));
  // Walking from the end means that an erased element shifts only those already visited. The
  // callback takes the element first and the index second, the reverse of the call above.
  ForEachReverse(list, [&](int element, int index) {
    if (element >= 10) list.erase(list.begin() + index);
  });
  EXPECT_THAT(list, ElementsAre(1, 2));
  EXPECT_THROW(ForEach(list, std::function<void(int)>()), ArgumentError);
}

TEST(Lists, AreCutAndCopiedWithinTheirBounds) {
  const std::vector five{0, 1, 2, 3, 4};
  const struct {
    int length, start;
    std::vector<int> rest;
  } cuts[] = {{2, 1, {0, 3, 4}}, {2, -1, {0, 1, 2}}, {6, -1, {9}}, {0, 5, {9}}, {INT32_MAX, 1, {9}}};
  for (const auto& [length, start, expected] : cuts) {
    std::vector rest{9};
    SubRange(five, rest, length, start);
    EXPECT_EQ(rest, expected);
  }

  std::vector<int> list;
  EXPECT_THROW(SubRange(five, list, -1, 0), ArgumentOutOfRangeError);
  // A start beyond the end copies nothing, and an end beyond it is cut back, so the next copy
  // gives 3 and 4.
  CopyTo(five, list, 7);
  EXPECT_THAT(list, IsEmpty());
  CopyTo(five, list, 3, 10);
  EXPECT_THROW(CopyTo(five, list, 3, 2), ArgumentOutOfRangeError);
  // The list is passed twice and itself grows to 3, 4, 3, 4. The removal below then takes out just
  // the first 3.
  EXPECT_THAT(AddRange(five, list, list), ElementsAre(3, 4, 3, 4));
  EXPECT_FALSE(TryAdd(list, 4));
  EXPECT_TRUE(TryRemove(list, 3));
  EXPECT_THAT(list, ElementsAre(4, 3, 4));
  EXPECT_EQ(TryGet(list, 3), 0);
  EXPECT_THROW(TryGet(list, -1), ArgumentOutOfRangeError);
}

TEST(Dictionaries, AreMergedWithoutSilentLoss) {
  using Map = std::map<int, int>;
  Map map{{1, 2}};
  // The same key with the same value may come twice, but a different value for a key makes Merge
  // throw.
  EXPECT_EQ(Merge(map, Map{{1, 2}}, Map{{3, 4}}), (Map{{1, 2}, {3, 4}}));
  EXPECT_THROW(Merge(map, Map{{1, 5}}), ArgumentError);
  // Without the flag the existing value stays, so 1 keeps 2; with true it is replaced, so 3
  // changes from 4 to 6.
  AddRange(map, {{1, 5}, {3, 4}});
  AddRange(map, {{3, 6}}, true);
  EXPECT_EQ(map, (Map{{1, 2}, {3, 6}}));
}

TEST(Enumerators, FilterAndConvertStepByStep) {
  const auto numbers = Enumerate(std::vector{1, 2, 3, 4, 5});
  int conversions = 0;
  ConvertEnumerator<int, std::string> texts(
      std::make_shared<FilterEnumerator<int>>(numbers, [](int number) { return number % 2 == 0; }), [&](int number) {
        ++conversions;
        return std::to_string(number);
      });
  std::string seen;
  for (const std::string& text : texts) seen += text;
  EXPECT_EQ(seen, "24");
  EXPECT_EQ(texts.Current(), "4");
  // Two matches give two conversions, although Current was read once more after the loop: the
  // converted value is kept.
  EXPECT_EQ(conversions, 2);

  texts.Dispose();
  texts.Dispose();
  EXPECT_THROW(texts.MoveNext(), ObjectDisposedError);
  // The loop had run the source to its end, so it can move again only because Dispose reset it.
  // The second Dispose is harmless.
  ASSERT_TRUE(numbers->MoveNext()) << "disposing resets the source";

  FilterEnumerator<> untyped(Enumerate(std::vector<Any>{1, "a"}), [](const Any& value) { return !value.Is<int>(); });
  EXPECT_EQ((*untyped.begin()).ToString(), "a");
}

}  // namespace
}  // namespace pulselane::IEnumerableExtension
