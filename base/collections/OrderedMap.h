#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Error.h"

namespace pulselane {

/// A hash map that iterates in insertion order, with the interface of `std::map`.
///
/// The entries lie in one vector: as with a vector, inserting and erasing invalidate iterators and references, and
/// erasing takes linear time. Never change a key through an iterator.
template <class Key, class Value>
class OrderedMap {
  /// What a key is looked up as, so that finding a text needs no copy of it.
  using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, const Key&>;

 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = std::pair<Key, Value>;
  using size_type = std::size_t;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& entry : entries) insert(entry);
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  bool empty() const { return entries_.empty(); }
  size_type size() const { return entries_.size(); }
  void reserve(size_type count) { entries_.reserve(count); }

  iterator find(KeyView key) { return begin() + PositionOf(key); }
  const_iterator find(KeyView key) const { return begin() + PositionOf(key); }
  bool contains(KeyView key) const { return find(key) != end(); }

  /// Throws `KeyNotFoundError` when there is no such entry.
  Value& at(KeyView key) { return const_cast<Value&>(std::as_const(*this).at(key)); }
  const Value& at(KeyView key) const {
    const auto found = find(key);
    if (found == end()) throw KeyNotFoundError("The given key was not present in the dictionary.");
    return found->second;
  }

  Value& operator[](Key key) { return try_emplace(std::move(key)).first->second; }

  template <class... Args>
  std::pair<iterator, bool> try_emplace(Key key, Args&&... args) {
    if (const auto found = find(key); found != end()) return {found, false};
    entries_.emplace_back(std::move(key), Value(std::forward<Args>(args)...));
    IndexNewest();
    return {end() - 1, true};
  }

  std::pair<iterator, bool> emplace(Key key, Value value) { return try_emplace(std::move(key), std::move(value)); }
  std::pair<iterator, bool> insert(value_type entry) {
    return emplace(std::move(entry.first), std::move(entry.second));
  }

  /// A replaced value keeps its place in the order.
  std::pair<iterator, bool> insert_or_assign(Key key, Value value) {
    const auto found = find(key);
    if (found == end()) return emplace(std::move(key), std::move(value));
    found->second = std::move(value);
    return {found, false};
  }

  iterator erase(const_iterator position) {
    const auto next = entries_.erase(position);
    Reindex();
    return next;
  }

  size_type erase(KeyView key) {
    const auto found = find(key);
    if (found == end()) return 0;
    erase(found);
    return 1;
  }

  void clear() {
    entries_.clear();
    slots_.clear();
  }

  /// Maps are equal when they hold the same entries in the same order.
  bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

 private:
  /// Up to this size a scan beats hashing, and the map goes without its index.
  static constexpr size_type kScanLimit = 12;
  static constexpr std::uint32_t kFreeSlot = UINT32_MAX;

  /// The size of the map when the key is absent.
  std::ptrdiff_t PositionOf(KeyView key) const {
    if (slots_.empty()) {
      return std::find_if(begin(), end(), [&](const value_type& entry) { return entry.first == key; }) - begin();
    }
    const std::uint32_t position = slots_[SlotOf(key)];
    return position == kFreeSlot ? std::ssize(entries_) : position;
  }

  /// The slot that holds the key, or the free one where it belongs.
  size_type SlotOf(KeyView key) const {
    // Integers and pointers hash to themselves; the multiplication spreads them over the slots.
    const std::uint64_t hash = std::hash<std::remove_cvref_t<KeyView>>{}(key)*0x9E3779B97F4A7C15ULL;
    const size_type mask = slots_.size() - 1;
    size_type slot = (hash >> 32) & mask;
    while (slots_[slot] != kFreeSlot && !(entries_[slots_[slot]].first == key)) slot = (slot + 1) & mask;
    return slot;
  }

  void Index(size_type position) { slots_[SlotOf(entries_[position].first)] = static_cast<std::uint32_t>(position); }

  void IndexNewest() {
    if (size() * 2 > slots_.size()) {
      Reindex();
    } else {
      Index(size() - 1);
    }
  }

  void Reindex() {
    slots_.clear();
    if (size() <= kScanLimit) return;
    slots_.resize(std::bit_ceil(size() * 3), kFreeSlot);
    for (size_type position = 0; position < size(); ++position) Index(position);
  }

  std::vector<value_type> entries_;
  std::vector<std::uint32_t> slots_;  ///< Open-addressed positions in `entries_`, at most half full.
};

}  // namespace pulselane
