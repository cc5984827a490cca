#pragma once

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "framework/Runtime/UI/observables/ObservableCollection.h"

namespace pulselane {

/// A list that reports each change as (kind, item, index) and then hands over the whole list.
///
/// Changes from several threads take turns, each with its notifications; reads take no lock.
template <class T>
class ObservableList final : public detail::ObservableCollection<std::vector<T>, const T&, int> {
  using Base = detail::ObservableCollection<std::vector<T>, const T&, int>;

 public:
  static void Describe(TypeBuilder<ObservableList>& type) { type.template Interface<IObservable>(); }

  ObservableList() : Base({}) {}
  ObservableList(std::initializer_list<T> items) : Base(items) {}
  explicit ObservableList(std::vector<T> items) : Base(std::move(items)) {}
  /// Empty, with room for `capacity` items. A negative capacity throws `ArgumentOutOfRangeError`.
  explicit ObservableList(int capacity) : Base({}) {
    if (capacity < 0) throw ArgumentOutOfRangeError("capacity");
    Inner().reserve(static_cast<std::size_t>(capacity));
  }

  /// Tells no listener, but counts as a change to a walk that is under way. Kept on purpose: room for a known number
  /// of items, as the capacity constructor gives.
  void Reserve(int capacity) {
    const Change change(*this);
    Inner().reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    ++change.Target->Version;
  }

  /// Indices out of range throw `ArgumentOutOfRangeError`, here and below.
  typename std::vector<T>::const_reference operator[](int index) const { return *At(index, this->Count()); }

  /// -1 when the list does not hold the item.
  int IndexOf(const T& item) const {
    const auto& items = this->Items();
    const auto found = std::ranges::find_if(items, [&](const T& held) { return detail::SameValue(held, item); });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
  }

  bool Contains(const T& item) const { return IndexOf(item) >= 0; }

  void CopyTo(std::span<T> array, int arrayIndex) const {
    if (arrayIndex < 0 || std::ssize(array) - arrayIndex < this->Count()) {
      throw ArgumentOutOfRangeError("The list does not fit into the array.");
    }
    std::ranges::copy(this->Items(), array.begin() + arrayIndex);
  }

  void Add(T item) {
    const Change change(*this);
    Insert(this->Count(), std::move(item));
  }

  void Insert(int index, T item) {
    const Change change(*this);
    Inner().insert(At(index, this->Count() + 1), item);
    change.Target->Raise(CollectionChange::Add, item, index);
  }

  /// Raises `Replace` even for an equal item. Kept on purpose: the item write, as one through `[]` could not notify.
  void Set(int index, T item) {
    const Change change(*this);
    *At(index, this->Count()) = item;
    change.Target->Raise(CollectionChange::Replace, item, index);
  }

  void RemoveAt(int index) {
    const Change change(*this);
    const auto position = At(index, this->Count());
    const T item = std::move(*position);
    Inner().erase(position);
    change.Target->Raise(CollectionChange::Remove, item, index);
  }

  /// Removes the first equal item; false when there is none.
  bool Remove(const T& item) {
    const Change change(*this);
    const int index = IndexOf(item);
    if (index >= 0) RemoveAt(index);
    return index >= 0;
  }

  /// Raises `Reset` with the former count as its index, even for an empty list.
  void Clear() {
    const Change change(*this);
    const int count = this->Count();
    Inner().clear();
    change.Target->Raise(CollectionChange::Reset, T(), count);
  }

  void ForceTrigger() override { throw NotSupportedError("List not support force trigger"); }

 private:
  /// Holds the lock, and all that a change needs, until its listeners are through.
  struct Change {
    explicit Change(const ObservableList& list) : Target(list.cell_), Mutex(list.mutex_), Lock(*Mutex) {}

    std::shared_ptr<typename Base::Cell> Target;
    std::shared_ptr<std::recursive_mutex> Mutex;
    std::scoped_lock<std::recursive_mutex> Lock;
  };

  std::vector<T>& Inner() const { return *this->cell_->Items; }

  auto At(int index, int limit) const {
    if (index < 0 || index >= limit) {
      throw ArgumentOutOfRangeError("Index " + std::to_string(index) + " lies outside the list.");
    }
    return Inner().begin() + index;
  }

  const std::shared_ptr<std::recursive_mutex> mutex_ = std::make_shared<std::recursive_mutex>();
};

}  // namespace pulselane
