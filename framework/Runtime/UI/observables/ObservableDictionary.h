#pragma once

#include <initializer_list>
#include <mutex>
#include <optional>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

#include "base/collections/OrderedMap.h"
#include "framework/Runtime/UI/observables/ObservableCollection.h"

namespace pulselane {

/// The untyped face of a dictionary. Keys and values are converted to the dictionary's own types, and anything else
/// throws `InvalidCastError`; nothing stays nothing.
class IUntypedDictionary {
 public:
  virtual ~IUntypedDictionary() = default;

  /// Nothing for an absent key.
  Any Get(const Any& key) const { return UntypedGet(key); }
  void Set(const Any& key, const Any& value) { UntypedSet(key, value); }
  void Add(const Any& key, const Any& value) { UntypedAdd(key, value); }
  bool Remove(const Any& key) { return UntypedRemove(key); }
  bool Contains(const Any& key) const { return UntypedContains(key); }
  /// Removes every pair, as one reset.
  void Clear() { UntypedClear(); }
  std::vector<Any> Keys() const { return UntypedKeys(); }
  std::vector<Any> Values() const { return UntypedValues(); }
  int Count() const { return UntypedCount(); }
  /// Boxes the pairs into `array` from `arrayIndex` on. Throws `ArgumentOutOfRangeError` when they do not fit.
  void CopyTo(std::span<Any> array, int arrayIndex) const { UntypedCopyTo(array, arrayIndex); }
  bool IsFixedSize() const { return false; }
  bool IsReadOnly() const { return false; }
  /// A lock for callers that share the dictionary between threads; the dictionary itself never takes it.
  std::recursive_mutex& SyncRoot() const { return syncRoot_; }
  bool IsSynchronized() const { return false; }

 private:
  virtual Any UntypedGet(const Any& key) const = 0;
  virtual void UntypedSet(const Any& key, const Any& value) = 0;
  virtual void UntypedAdd(const Any& key, const Any& value) = 0;
  virtual bool UntypedRemove(const Any& key) = 0;
  virtual bool UntypedContains(const Any& key) const = 0;
  virtual void UntypedClear() = 0;
  virtual std::vector<Any> UntypedKeys() const = 0;
  virtual std::vector<Any> UntypedValues() const = 0;
  virtual int UntypedCount() const = 0;
  virtual void UntypedCopyTo(std::span<Any> array, int arrayIndex) const = 0;

  mutable std::recursive_mutex syncRoot_;
};

/// A dictionary that reports each change as (kind, new pair, old pair) and then hands over the whole dictionary. The
/// pair that a kind has no use for is the default one. Use it from one thread at a time.
///
/// `TMap` is the inner container; name another to compare keys in another way.
template <class TKey, class TValue, class TMap = OrderedMap<TKey, TValue>>
class ObservableDictionary final
    : public detail::ObservableCollection<TMap, const std::pair<TKey, TValue>&, const std::pair<TKey, TValue>&>,
      public IUntypedDictionary {
 public:
  using Pair = std::pair<TKey, TValue>;

 private:
  using Base = detail::ObservableCollection<TMap, const Pair&, const Pair&>;

 public:
  using Base::Count;
  using Base::IsReadOnly;
  static void Describe(TypeBuilder<ObservableDictionary>& type) { type.template Interface<IObservable>(); }

  // Kept on purpose: keys are compared as `TMap` does, so there is no constructor that takes a comparer.
  ObservableDictionary() : Base({}) {}
  ObservableDictionary(std::initializer_list<typename TMap::value_type> items) : Base(items) {}
  explicit ObservableDictionary(TMap items) : Base(std::move(items)) {}
  /// Empty, with room for `capacity` pairs. A negative capacity throws `ArgumentOutOfRangeError`.
  explicit ObservableDictionary(int capacity) : Base({}) {
    if (capacity < 0) throw ArgumentOutOfRangeError("capacity");
    Inner().reserve(static_cast<std::size_t>(capacity));
  }

  /// The default value for an absent key.
  TValue operator[](const TKey& key) const { return TryGetValue(key).value_or(TValue()); }

  std::optional<TValue> TryGetValue(const TKey& key) const {
    const auto found = Inner().find(key);
    return found == Inner().end() ? std::nullopt : std::optional<TValue>(found->second);
  }

  bool ContainsKey(const TKey& key) const { return Inner().contains(key); }

  bool Contains(const Pair& pair) const {
    const auto value = TryGetValue(pair.first);
    return value && detail::SameValue(*value, pair.second);
  }

  /// Throws `ArgumentOutOfRangeError` when the pairs do not fit into `array` from `arrayIndex` on.
  void CopyTo(std::span<Pair> array, int arrayIndex) const {
    if (arrayIndex < 0 || std::ssize(array) - arrayIndex < this->Count()) {
      throw ArgumentOutOfRangeError("The dictionary does not fit into the array.");
    }
    std::ranges::copy(Inner(), array.begin() + arrayIndex);
  }

  auto Keys() const { return std::views::keys(*this); }
  auto Values() const { return std::views::values(*this); }

  /// Adds or replaces. Writing the value that the key already has does nothing. Kept on purpose: the item write, as
  /// one through `[]` could not notify.
  void Set(TKey key, TValue value) {
    const auto found = Inner().find(key);
    if (found == Inner().end()) return Add(std::move(key), std::move(value));
    if (detail::SameValue(found->second, value)) return;
    const Pair old(key, std::exchange(found->second, value));
    Raise(CollectionChange::Replace, {std::move(key), std::move(value)}, old);
  }

  /// Throws `ArgumentError` when the key is already there.
  void Add(TKey key, TValue value) {
    RequireNew(key);
    Inner().emplace(key, value);
    Raise(CollectionChange::Add, {std::move(key), std::move(value)}, {});
  }
  void Add(Pair pair) { Add(std::move(pair.first), std::move(pair.second)); }

  /// Adds all of `items` or, when one of the keys is already there, none. Reports them once all are in.
  void AddRange(TMap items) {
    if (items.empty()) return;
    for (const auto& item : items) RequireNew(item.first);
    if (Inner().empty()) {
      this->Adopt(std::make_shared<TMap>(items));
    } else {
      for (const auto& item : items) Inner().insert(item);
    }
    const auto cell = this->cell_;
    for (const auto& item : items) cell->Raise(CollectionChange::Add, item, {});
  }

  bool Remove(const TKey& key) {
    RequireKey(key);
    const auto found = Inner().find(key);
    if (found == Inner().end()) return false;
    const Pair old = *found;
    Inner().erase(found);
    Raise(CollectionChange::Remove, {}, old);
    return true;
  }

  /// Removes the pair's key, whatever its value.
  bool Remove(const Pair& pair) { return Remove(pair.first); }

  /// An empty dictionary raises nothing.
  void Clear() {
    if (Inner().empty()) return;
    Inner().clear();
    Raise(CollectionChange::Reset, {}, {});
  }

  void ForceTrigger() override { throw NotSupportedError("Dic not support force trigger"); }

 private:
  Any UntypedGet(const Any& key) const override {
    const auto value = TryGetValue(key.template As<TKey>());
    return value ? Any(*value) : Any();
  }
  void UntypedSet(const Any& key, const Any& value) override {
    Set(key.template As<TKey>(), value.template As<TValue>());
  }
  void UntypedAdd(const Any& key, const Any& value) override {
    Add(key.template As<TKey>(), value.template As<TValue>());
  }
  bool UntypedRemove(const Any& key) override { return Remove(key.template As<TKey>()); }
  bool UntypedContains(const Any& key) const override { return ContainsKey(key.template As<TKey>()); }
  void UntypedClear() override { Clear(); }
  std::vector<Any> UntypedKeys() const override {
    std::vector<Any> keys;
    for (const auto& item : Inner()) keys.emplace_back(TKey(item.first));
    return keys;
  }
  std::vector<Any> UntypedValues() const override {
    std::vector<Any> values;
    for (const auto& item : Inner()) values.emplace_back(TValue(item.second));
    return values;
  }
  int UntypedCount() const override { return Count(); }
  void UntypedCopyTo(std::span<Any> array, int arrayIndex) const override {
    if (arrayIndex < 0 || std::ssize(array) - arrayIndex < Count()) {
      throw ArgumentOutOfRangeError("The dictionary does not fit into the array.");
    }
    for (const auto& [key, value] : Inner()) array[arrayIndex++] = Any(Pair(key, value));
  }

  TMap& Inner() const { return *this->cell_->Items; }

  static void RequireKey(const TKey& key) {
    if constexpr (InstanceOf<TKey, std::shared_ptr> || std::is_pointer_v<TKey>) {
      if (!key) throw ArgumentNullError("key");
    }
  }

  void RequireNew(const TKey& key) const {
    RequireKey(key);
    if (ContainsKey(key)) throw ArgumentError("An item with the same key has already been added.");
  }

  void Raise(CollectionChange kind, const Pair& added, const Pair& removed) {
    const auto cell = this->cell_;
    cell->Raise(kind, added, removed);
  }
};

}  // namespace pulselane
