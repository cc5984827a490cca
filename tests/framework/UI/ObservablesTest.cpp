/*
 * Checks observable properties, lists and dictionaries through two faces: typed listeners, which
 * get the values themselves, and the untyped interface, which passes them as Any. Most tests write
 * a sequence of changes while listeners append to a log, then compare the whole log, so that
 * missing, extra and misplaced notifications all show. Others cover nested writes, owners
 * destroyed by their own listeners, threads and allocations. The three kinds differ in details
 * that the tests pin down, such as whether clearing an empty collection notifies.
 */
#include <limits>
#include <numeric>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "framework/Runtime/UI/observables/ObservableDictionary.h"
#include "framework/Runtime/UI/observables/ObservableList.h"
#include "framework/Runtime/UI/observables/ObservableProperty.h"
#include "tools/bench/Allocations.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StrEq;
using testing::ThrowsMessage;

enum class Mood { Calm, Wild };
struct Animal : Object {};
struct Cat : Animal {};

/// How many notifications writing `next` over `first` causes.
template <class T>
int NotificationsOf(T first, T next) {
  // The count starts at -1 because adding a typed listener calls it at once with the current
  // value. Writing 2 over 1 therefore goes from -1 to 0 and then to 1.
  ObservableProperty<T> property(first);
  int calls = -1;
  const auto listener = property.AddListener([&](const T&) { ++calls; });
  property.SetValue(next);
  return calls;
}

TEST(ObservableProperty, OnlyADifferentValueNotifies) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto cat = std::make_shared<Cat>();
  EXPECT_EQ(NotificationsOf(1, 1), 0);
  EXPECT_EQ(NotificationsOf(1, 2), 1);
  EXPECT_EQ(NotificationsOf(0.0f, -0.0f), 0);
  // NaN counts as equal to itself here, unlike with the == operator; otherwise writing it again
  // and again would notify every time.
  EXPECT_EQ(NotificationsOf(nan, nan), 0);
  EXPECT_EQ(NotificationsOf(nan, 1.0f), 1);
  EXPECT_EQ(NotificationsOf<std::string>("a", "a"), 0);
  EXPECT_EQ(NotificationsOf(cat, cat), 0);
  // Pointers compare by identity, so another Cat is a change even if it has the same contents.
  EXPECT_EQ(NotificationsOf(cat, std::make_shared<Cat>()), 1);
  EXPECT_EQ(NotificationsOf<Any>(1, 1), 0);
  EXPECT_EQ(NotificationsOf<Any>(1, "1"), 1);
}

TEST(ObservableProperty, TypedListenersHearAtOnceAndUntypedOnesOnlyOfChanges) {
  ObservableProperty<int> property(4);
  std::vector<std::string> heard;
  auto typed = property.AddListener([&](int value) { heard.push_back(fmt::format("typed {}", value)); });
  // The qualified name is needed because the typed AddListener of the property hides the one in
  // its base.
  const auto raw = property.IObservable::AddListener([&](const Any& value) { heard.push_back(value.ToString()); });
  property.SetValue(5);
  property.RemoveListener(typed);
  // The silent write stores 6, so the SetValue after it finds nothing new. The single "6" in the
  // log comes from ForceTrigger.
  property.InitValueWithoutCb(6);
  property.SetValue(6);
  property.ForceTrigger();
  property.Clear();
  property.SetValue(7);
  EXPECT_THAT(heard, ElementsAre("typed 4", "typed 5", "5", "6"));
  EXPECT_EQ(property.Value(), 7);
  EXPECT_THROW(property.AddListener(nullptr).Detach(), NullReferenceError);
}

TEST(ObservableProperty, ANestedWriteReachesEveryoneBeforeTheOuterOneGoesOn) {
  ObservableProperty<int> property;
  std::vector<int> heard;
  // For 99 the first listener writes 10 before the second has heard anything. The nested round
  // runs to its end, so the record gets 10 and then the outer 99, though the property holds 10 by
  // then. The recursion stops because writing 10 over 10 does not notify.
  const auto limit = property.AddListener([&](int value) { property.SetValue(std::min(value, 10)); });
  const auto record = property.AddListener([&](int value) { heard.push_back(value); });
  property.SetValue(99);
  EXPECT_THAT(heard, ElementsAre(0, 10, 99));
  EXPECT_EQ(property.Value(), 10);
}

TEST(ObservableProperty, AChangeIsBoxedOnceForAllUntypedListenersAndAForcedOneNotCopied) {
  ObservableProperty<std::string> text;
  std::vector<std::string> texts;
  // Forty characters exceed what common libraries store inside the string object, so a copy would
  // show up as an allocation.
  for (char letter = 'a'; letter < 'a' + 20; ++letter) texts.emplace_back(40, letter);
  int heard = 0;
  const auto typed = text.AddListener([&](const std::string& value) { heard += value.size() == 40; });
  std::vector<Subscription> untyped;
  for (int listener = 0; listener < 3; ++listener) {
    untyped.push_back(
        text.IObservable::AddListener([&](const Any& value) { heard += value.Ref<std::string>() == text.Value(); }));
  }
  const auto allocationsOf = [](auto&& work) {
#ifdef PULSELANE_UNCOUNTED_ALLOCATIONS
    work();
    return std::int64_t{0};
#else
    const std::int64_t before = Allocations::Count();
    work();
    return Allocations::Count() - before;
#endif
  };
  const std::int64_t growing = allocationsOf([&] {
    // Moving keeps the argument itself from allocating inside the measured stretch, and leaves the
    // texts unusable afterwards.
    for (std::string& next : texts) text.SetValue(std::move(next));
  });
  const std::int64_t notifying = allocationsOf([&] {
    for (int time = 0; time < 20; ++time) text.ForceTrigger();
  });
  // Twenty writes and twenty forced rounds reach one typed and three untyped listeners. The typed
  // one's first call sees an empty text and adds nothing. This check comes before the skip, so it
  // also runs in builds that do not count.
  EXPECT_EQ(heard, 40 * 4);
#ifdef PULSELANE_UNCOUNTED_ALLOCATIONS
  GTEST_SKIP() << "This build does not count allocations.";
#endif
  // The stored text grows once, and the box is made once.
  EXPECT_LE(growing, 3);
  EXPECT_EQ(notifying, 0);
}

TEST(ObservableProperty, ANestedChangeLeavesTheOuterNotificationItsValue) {
  ObservableProperty<std::string> text;
  std::vector<std::string> heard;
  const auto limit = text.IObservable::AddListener([&](const Any& value) {
    if (value.Ref<std::string>().size() > 3) text.SetValue("...");
  });
  const auto record = text.IObservable::AddListener([&](const Any& value) { heard.push_back(value.ToString()); });
  const auto typed = text.AddListener([&](const std::string& value) { heard.push_back("typed " + value); });
  // The box shared by the untyped listeners must not be overwritten by the nested write: the
  // record first gets "..." from the inner round and then still "long" from the outer one. Typed
  // and untyped listeners run in one common order of registration.
  text.SetValue("long");
  text.InitValueWithoutCb(std::string("wordy"));
  // The same holds for a forced round, where the stored text itself is replaced by "..." while
  // "wordy" is still being delivered.
  text.ForceTrigger();
  EXPECT_THAT(heard, ElementsAre("typed ", "...", "typed ...", "long", "typed long", "...", "typed ...", "wordy",
                                 "typed wordy"));
  EXPECT_EQ(text.Value(), "...");
}

TEST(ObservableProperty, RawAccessChecksTheType) {
  ObservableProperty<Mood> mood;
  // A raw integer is accepted for an enum, and 1 is Wild. A string is a wrong type and an empty
  // Any a missing value, with different errors; both leave the stored value as it was.
  mood.InitValueWithoutCb(1);
  EXPECT_THROW(mood.InitValueWithoutCb("Calm"), InvalidCastError);
  EXPECT_THROW(mood.InitValueWithoutCb({}), NullReferenceError);
  EXPECT_EQ(mood.ToString(), "Wild");
  EXPECT_TRUE(mood.RawType().Is<Mood>());

  ObservableProperty<std::shared_ptr<Animal>> pet;
  EXPECT_EQ(pet.ToString(), "null");
  EXPECT_THROW(pet.RawType(), NullReferenceError);
  pet.InitValueWithoutCb(std::make_shared<Cat>());
  // The type reported is that of the object pointed to, not the declared Animal, which is why a
  // null pointer has none to give and throws.
  EXPECT_TRUE(pet.RawType().Is<Cat>());
  EXPECT_EQ(ObservableProperty<bool>(true).ToString(), "True");
}

TEST(Observables, AListenerMayDestroyWhatItListensTo) {
  auto property = std::make_unique<ObservableProperty<std::string>>();
  auto list = std::make_unique<ObservableList<int>>();
  std::string heard;
  // The first listener frees the property in the middle of its notification. The second must still
  // get the text, so the listeners and the value have to outlive their owner until the round ends.
  // Detach lets a listener stay without a Subscription being held.
  property->IObservable::AddListener([&](const Any&) { property.reset(); }).Detach();
  property->AddListener([&](const std::string& text) { heard = text; }).Detach();
  list->AddListener([&](CollectionChange, int, int) { list.reset(); }).Detach();
  list->AddListener([&](const std::vector<int>& all) { heard += std::to_string(all.at(0)); }).Detach();
  property->SetValue("a text that is too long to be stored in place ");
  list->Add(7);
  EXPECT_EQ(heard, "a text that is too long to be stored in place 7");
}

TEST(ObservableList, ReportsEachChangeAndThenTheWholeList) {
  ObservableList<int> list{10, 20, 10};
  std::vector<std::string> heard;
  // Registered first but called last: whole-list listeners run after the single-change ones, so
  // back() is the entry just written. Unlike with a property, adding it does not call it, or
  // back() would be used on an empty vector.
  const auto whole =
      list.AddListener([&](const std::vector<int>& all) { heard.back() += fmt::format(" [{}]", fmt::join(all, " ")); });
  const auto single = list.AddListener([&](CollectionChange kind, int item, int index) {
    heard.push_back(fmt::format("{} {} at {}", EnumName(kind), item, index));
  });
  list.Add(30);
  list.Insert(0, 5);
  // Setting an item to the value it already has is still reported, as a Replace.
  list.Set(2, 20);
  EXPECT_TRUE(list.Remove(10));
  EXPECT_FALSE(list.Remove(77));
  EXPECT_THROW(list.Insert(5, 1), ArgumentOutOfRangeError);
  EXPECT_THROW(list.RemoveAt(4), ArgumentOutOfRangeError);
  EXPECT_THROW(list[-1], ArgumentOutOfRangeError);
  // A Reset carries a default item and the former count as its index, first 4 and then 0. An empty
  // list reports it as well.
  list.Clear();
  list.Clear();
  list.ClearListener();
  list.Add(1);
  EXPECT_THAT(heard,
              ElementsAre("Add 30 at 3 [10 20 10 30]", "Add 5 at 0 [5 10 20 10 30]", "Replace 20 at 2 [5 10 20 10 30]",
                          "Remove 10 at 1 [5 20 10 30]", "Reset 0 at 4 []", "Reset 0 at 0 []"));
}

TEST(ObservableList, RawAccessSharesTheInnerList) {
  ObservableList<int> list;
  Any saved;
  const auto save = list.IObservable::AddListener([&](const Any& all) { saved = all; });
  // One item of value 3, not the two items 1 and 3.
  const auto loaded = std::make_shared<std::vector<int>>(1, 3);
  list.InitValueWithoutCb(loaded);
  // The list took over this very vector instead of copying it, so the 4 is part of what Add(5)
  // later reports. Nothing has been notified up to here, as the check on saved confirms.
  loaded->push_back(4);
  EXPECT_THROW(list.InitValueWithoutCb(3), InvalidCastError);
  EXPECT_FALSE(saved.HasValue());
  list.Add(5);
  EXPECT_THAT(saved.As<std::vector<int>>(), ElementsAre(3, 4, 5));
  EXPECT_EQ(list.RawType(), saved.GetType());
  list.InitValueWithoutCb(std::vector{8});
  EXPECT_THAT(list.Items(), ElementsAre(8));
  // An empty Any empties a list, whereas a property of an enum type rejects it.
  list.InitValueWithoutCb({});
  EXPECT_THAT(list.Items(), IsEmpty());
  EXPECT_THAT([&] { list.ForceTrigger(); }, ThrowsMessage<NotSupportedError>(StrEq("List not support force trigger")));
}

TEST(ObservableList, StartsWithRoomForTheItemsAskedFor) {
  // The parentheses matter: in braces, 50 would be taken as the list's single item.
  EXPECT_GE(ObservableList<int>(50).Items().capacity(), 50u);
  EXPECT_TRUE(ObservableList<int>(50).Items().empty());
  EXPECT_THROW(ObservableList<int>(-1), ArgumentOutOfRangeError);
}

TEST(ObservableList, ChangingItDuringAWalkFailsTheWalk) {
  ObservableList<int> list{1, 2};
  // The change itself succeeds, and it is the walk that then throws. Reserve leaves the items
  // alone but counts as a change too, since it may move their storage.
  EXPECT_THROW(for (const int item : list) list.Add(item), InvalidOperationError);
  EXPECT_THROW(for (const int item : list) list.Reserve(100 * item), InvalidOperationError);
}

TEST(ObservableList, ThreadsTakeTurnsWithTheirNotifications) {
  ObservableList<int> list;
  int next = 0;
  // The counter is a plain int written from both threads. That works, and the indices come in
  // order, only if the list admits one thread at a time for the change together with its
  // notification.
  const auto listener = list.AddListener([&](CollectionChange, int, int index) { EXPECT_EQ(index, next++); });
  const auto fill = [&] {
    for (int item = 0; item < 500; ++item) list.Add(item);
  };
  std::thread other(fill);
  fill();
  other.join();
  EXPECT_EQ(next, 1000);
}

TEST(ObservableDictionary, ReportsRealChangesWithTheNewAndTheOldPair) {
  using Stars = ObservableDictionary<int, int>;
  Stars stars;
  std::vector<std::string> heard;
  const auto single = stars.AddListener([&](CollectionChange kind, Stars::Pair added, Stars::Pair old) {
    heard.push_back(fmt::format("{} {}:{} {}:{}", EnumName(kind), added.first, added.second, old.first, old.second));
  });
  const auto whole =
      stars.AddListener([&](const OrderedMap<int, int>& all) { heard.back() += fmt::format(" of {}", all.size()); });
  // Clearing an empty dictionary is silent, unlike with a list. A notification here would make the
  // second listener call back() on an empty log.
  stars.Clear();
  // Reading a missing key gives the default value without storing it, so the first Set below is
  // still reported as an Add.
  EXPECT_EQ(stars[7], 0);
  stars.Set(7, 1);
  stars.Set(7, 1);
  stars.Set(7, 3);
  EXPECT_THAT([&] { stars.Add(7, 2); },
              ThrowsMessage<ArgumentError>(StrEq("An item with the same key has already been added.")));
  // The range is refused as a whole: key 1 is not added although it comes before the duplicate 7,
  // as the later size of 3 shows.
  EXPECT_THROW(stars.AddRange({{1, 1}, {7, 1}}), ArgumentError);
  // Both pairs are in place before the first is reported, so both entries say "of 3".
  stars.AddRange({{8, 2}, {9, 1}});
  EXPECT_EQ(std::accumulate(stars.Values().begin(), stars.Values().end(), 0), 6);
  EXPECT_FALSE(stars.Remove(1));
  EXPECT_FALSE(stars.Contains({8, 99}));
  // Contains compares key and value, while Remove with a pair goes by the key alone and reports
  // the pair that was really stored, 8:2.
  EXPECT_TRUE(stars.Remove({8, 99}));
  stars.Clear();
  EXPECT_THAT(heard, ElementsAre("Add 7:1 0:0 of 1", "Replace 7:3 7:1 of 1", "Add 8:2 0:0 of 3", "Add 9:1 0:0 of 3",
                                 "Remove 0:0 8:2 of 2", "Reset 0:0 0:0 of 0"));
  EXPECT_THAT([&] { stars.ForceTrigger(); }, ThrowsMessage<NotSupportedError>(StrEq("Dic not support force trigger")));
}

TEST(ObservableDictionary, StartsEmptyWithRoomForThePairsAskedFor) {
  // The extra parentheses keep the macro from splitting its argument at the comma between the
  // template arguments.
  EXPECT_EQ((ObservableDictionary<int, int>(50).Count()), 0);
  EXPECT_THROW((ObservableDictionary<int, int>(-1)), ArgumentOutOfRangeError);
}

TEST(ObservableDictionary, TheUntypedFaceConvertsKeysAndValues) {
  using Stars = ObservableDictionary<int, int>;
  Stars stars;
  int changes = 0;
  const auto whole = stars.AddListener([&](const OrderedMap<int, int>&) { ++changes; });
  IUntypedDictionary& untyped = stars;
  untyped.Set(7, 1);
  untyped.Add(8, 2);
  EXPECT_THROW(untyped.Add(8, 3), ArgumentError);
  EXPECT_THROW(untyped.Set("7", 1), InvalidCastError);
  EXPECT_THROW(untyped.Set(7, 1.5f), InvalidCastError);
  EXPECT_TRUE(untyped.Remove(7));
  EXPECT_FALSE(untyped.Remove(9));
  EXPECT_EQ(untyped.Get(8), Any(2));
  EXPECT_FALSE(untyped.Get(9).HasValue());
  EXPECT_FALSE(untyped.IsFixedSize());
  EXPECT_FALSE(untyped.IsSynchronized());
  // Set, Add and the successful Remove notify once each; the refused calls and the missing key add
  // nothing.
  EXPECT_EQ(changes, 3);
  untyped.Add(9, 4);
  EXPECT_EQ(untyped.Count(), 2);
  EXPECT_EQ(untyped.Keys(), (std::vector<Any>{Any(8), Any(9)}));
  EXPECT_EQ(untyped.Values(), (std::vector<Any>{Any(2), Any(4)}));
  std::vector<Any> boxed(3);
  untyped.CopyTo(boxed, 1);
  EXPECT_EQ(boxed[2].As<Stars::Pair>(), Stars::Pair(9, 4));
  // Two pairs fit into three places from index 1, but not from index 2.
  EXPECT_THROW(untyped.CopyTo(boxed, 2), ArgumentOutOfRangeError);
  untyped.Remove(9);

  std::vector<Stars::Pair> copied(3);
  stars.CopyTo(copied, 1);
  EXPECT_THAT(copied, ElementsAre(Stars::Pair(), Stars::Pair(8, 2), Stars::Pair()));
  EXPECT_THROW(stars.CopyTo(copied, 3), ArgumentOutOfRangeError);

  ObservableDictionary<std::string, std::shared_ptr<Animal>> pets;
  IUntypedDictionary& untypedPets = pets;
  untypedPets.Set("tom", std::make_shared<Cat>());
  // An empty value is stored as a null pointer, so the key exists even though its pet is null.
  untypedPets.Add("nobody", {});
  EXPECT_THROW(untypedPets.Set("rex", 3), InvalidCastError);
  EXPECT_TRUE(pets.ContainsKey("nobody"));
  EXPECT_EQ(pets["nobody"], nullptr);
  EXPECT_TRUE(untypedPets.Contains("tom"));
  untypedPets.Clear();
  EXPECT_EQ(pets.Count(), 0);
}

}  // namespace
}  // namespace pulselane
