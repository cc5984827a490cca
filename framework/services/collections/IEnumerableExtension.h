#pragma once

#include <algorithm>
#include <concepts>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "framework/services/reflection/ClassExtention.h"

namespace pulselane::detail {

template <class T>
concept Dictionary = requires {
  typename std::remove_cvref_t<T>::mapped_type;
};

/// Whether a callable wants two arguments. One is tried first, so that a generic lambda gets the element.
template <class Action, class Range>
concept TakesTwo = !std::invocable<Action&, std::ranges::range_reference_t<Range>>;

template <class Action>
void RequireAction(const Action& action) {
  if (ClassExtention::IsNull(action)) throw ArgumentNullError("action");
}

[[noreturn]] void ThrowBadIndex(int index);

template <std::ranges::random_access_range List>
decltype(auto) ElementAt(List& list, int index) {
  if (index < 0 || index >= std::ranges::ssize(list)) ThrowBadIndex(index);
  return std::ranges::begin(list)[index];
}

int RandomIndexBelow(std::ptrdiff_t count);

}  // namespace pulselane::detail

/// Operations on sequences, lists and dictionaries. A bad index throws `ArgumentOutOfRangeError`.
namespace pulselane::IEnumerableExtension {

/// Calls `action(element)`; or, where it takes two arguments, `action(key, value)` for a dictionary and
/// `action(index, element)` for a list. That last form also reaches the elements that the action adds.
template <std::ranges::range Range, class Action>
Range ForEach(Range&& range, Action action) {
  detail::RequireAction(action);
  if constexpr (!detail::TakesTwo<Action, Range>) {
    for (auto&& element : range) action(element);
  } else if constexpr (detail::Dictionary<Range>) {
    for (auto& [key, value] : range) action(key, value);
  } else {
    // The action gets a copy, as growing the list would move the element from under it.
    using Element = std::ranges::range_value_t<Range>;
    for (int i = 0; i < std::ranges::ssize(range); ++i) action(i, Element(detail::ElementAt(range, i)));
  }
  return std::forward<Range>(range);
}

/// Calls `action(element)` or `action(element, index)` from the last element down, so the action may remove it.
template <std::ranges::random_access_range List, class Action>
List ForEachReverse(List&& list, Action action) {
  detail::RequireAction(action);
  for (auto i = static_cast<int>(std::ranges::ssize(list)) - 1; i >= 0; --i) {
    std::ranges::range_value_t<List> element = detail::ElementAt(list, i);
    if constexpr (detail::TakesTwo<Action, List>) {
      action(element, i);
    } else {
      action(element);
    }
  }
  return std::forward<List>(list);
}

/// 0 for an empty collection.
template <std::ranges::sized_range Collection>
int GetRandomIndex(const Collection& collection) {
  return detail::RandomIndexBelow(std::ranges::ssize(collection));
}

template <std::ranges::random_access_range List>
auto GetRandomItem(const List& list) {
  return detail::ElementAt(list, GetRandomIndex(list));
}

/// An index, each about as likely as its weight: a draw from 0 to the total less one goes to the first weight whose
/// range, from the sum before it to that sum and its own weight, holds it. Logs an error and gives -1 when no range
/// holds the draw (no weights, or negative ones that bring the total below zero).
int GetRandomWithPower(std::span<const int> powers);

/// A key, each as likely as its weight.
template <detail::Dictionary Weights>
auto GetRandomWithPower(const Weights& powersDict) {
  const auto weights = std::views::values(powersDict);
  const int index = GetRandomWithPower(std::vector<int>(weights.begin(), weights.end()));
  if (index < 0) detail::ThrowBadIndex(index);
  return std::next(powersDict.begin(), index)->first;
}

/// The default value for an index past the end.
template <class T>
T TryGet(const std::vector<T>& list, int index) {
  return index < std::ssize(list) ? detail::ElementAt(list, index) : T{};
}

template <std::ranges::range Range>
bool Contains(const Range& range, const std::ranges::range_value_t<Range>& value) {
  return std::ranges::find(range, value) != std::ranges::end(range);
}

/// Appends a value that the list lacks, and tells whether it did.
template <class T>
bool TryAdd(std::vector<T>& list, std::type_identity_t<T> value) {
  if (Contains(list, value)) return false;
  list.push_back(std::move(value));
  return true;
}

/// Removes the first equal element, and tells whether there was one.
template <class T>
bool TryRemove(std::vector<T>& list, const std::type_identity_t<T>& value) {
  const auto found = std::ranges::find(list, value);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

/// Sets `selfArray` to a new array of its elements followed by those of `plusArray`, and returns it. `arr` is the
/// extended array, which is not read.
template <class T>
std::vector<T>& AddRange([[maybe_unused]] const std::vector<T>& arr, std::vector<T>& selfArray,
                         const std::vector<T>& plusArray) {
  std::vector<T> joined;
  joined.reserve(selfArray.size() + plusArray.size());
  joined.insert(joined.end(), selfArray.begin(), selfArray.end());
  joined.insert(joined.end(), plusArray.begin(), plusArray.end());
  selfArray = std::move(joined);
  return selfArray;
}

/// Sets `rest` to `array` without `length` elements from `startIndex`, or from its end for -1. A cut that does not fit
/// leaves `rest` as it was. Returns `array`.
template <class Array>
Array& SubRange(Array& array, std::remove_const_t<Array>& rest, int length, int startIndex = -1) {
  const std::ptrdiff_t size = std::ssize(array);
  if (startIndex < size && std::ptrdiff_t{startIndex} + length <= size) {
    if (length < 0 || startIndex < -1) detail::ThrowBadIndex(std::min(length, startIndex));
    const std::ptrdiff_t start = startIndex == -1 ? size - length : startIndex;
    if (start >= 0) {
      rest = array;
      rest.erase(rest.begin() + start, rest.begin() + start + length);
    }
  }
  // NOLINTNEXTLINE(bugprone-return-const-ref-from-parameter): the deleted overload below keeps temporaries out
  return array;
}
/// A temporary would be gone before the caller could use what is returned.
template <class Array>
void SubRange(const Array&&, std::remove_const_t<Array>&, int, int = -1) = delete;

template <std::ranges::common_range List>
auto ToArraySavely(const List& list) {
  return std::vector<std::ranges::range_value_t<List>>(std::ranges::begin(list), std::ranges::end(list));
}

/// Sets `to` to the elements from `begin` up to `end`, both kept within the list; an `end` of -1 is the list's own.
template <class From, class To>
requires std::convertible_to<From, To>
void CopyTo(const std::vector<From>& from, std::vector<To>& to, int begin = 0, int end = -1) {
  const auto size = static_cast<int>(from.size());
  const int start = std::clamp(begin, 0, size);
  const int stop = end == -1 ? size : std::min(end, size);
  if (stop < start) detail::ThrowBadIndex(end);
  to = std::vector<To>(from.begin() + start, from.begin() + stop);
}

/// A key that both have keeps its value unless `isOverride`.
template <detail::Dictionary Map>
void AddRange(Map& dict, const Map& addInDict, bool isOverride = false) {
  for (const auto& [key, value] : addInDict) {
    const auto [entry, added] = dict.try_emplace(key, value);
    if (!added && isOverride) entry->second = value;
  }
}

/// The union of the dictionaries. Throws `ArgumentError` when they give one key two values.
template <detail::Dictionary Map, std::same_as<Map>... Others>
Map Merge(Map dictionary, const Others&... dictionaries) {
  [[maybe_unused]] const auto take = [&dictionary](const Map& other) {
    for (const auto& [key, value] : other) {
      const auto [entry, added] = dictionary.try_emplace(key, value);
      if (!added && entry->second != value) throw ArgumentError("An item with the same key has already been added.");
    }
  };
  (take(dictionaries), ...);
  return dictionary;
}

void Example();

}  // namespace pulselane::IEnumerableExtension
