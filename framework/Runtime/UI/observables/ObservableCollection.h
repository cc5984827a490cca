#pragma once

#include <iterator>
#include <memory>

#include "base/Error.h"
#include "framework/Runtime/UI/observables/CollectionChange.h"
#include "framework/Runtime/UI/observables/IObservable.h"

namespace pulselane::detail {

/// Walks a collection, and throws `InvalidOperationError` once the collection has been changed under it.
template <class Inner>
class CheckedIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::iter_value_t<Inner>;
  using difference_type = std::ptrdiff_t;
  using reference = std::iter_reference_t<Inner>;
  using pointer = const value_type*;

  CheckedIterator() = default;
  CheckedIterator(Inner inner, const unsigned& version) : inner_(inner), version_(&version), expected_(version) {}

  reference operator*() const { return *Checked(); }
  Inner operator->() const { return Checked(); }
  CheckedIterator& operator++() {
    inner_ = std::next(Checked());
    return *this;
  }
  CheckedIterator operator++(int) { return std::exchange(*this, std::next(*this)); }
  bool operator==(const CheckedIterator& other) const { return inner_ == other.inner_; }

 private:
  Inner Checked() const {
    if (*version_ != expected_) throw InvalidOperationError("The collection was changed while it was being walked.");
    return inner_;
  }

  Inner inner_{};
  const unsigned* version_ = nullptr;
  unsigned expected_ = 0;
};

/// What the list and the dictionary share: an inner `Container`, listeners of single changes, which `Details`
/// describe, and listeners of the whole. No listener is called at once.
template <class Container, class... Details>
class ObservableCollection : public Object, public IObservable {
 public:
  using Iterator = CheckedIterator<typename Container::const_iterator>;
  using ChangeListener = std::function<void(CollectionChange, Details...)>;
  using WholeListener = std::function<void(const Container&)>;

  /// The content with its listeners. A change holds on to it, as a listener may end the collection's owner.
  struct Cell {
    std::shared_ptr<Container> Items;
    Any Raw;  ///< `Items`, boxed once so that notifying allocates nothing.
    unsigned Version = 0;
    Event<CollectionChange, Details...> Changed;
    Event<const Container&> Updated;

    void Raise(CollectionChange kind, Details... details) {
      ++Version;
      Changed.Invoke(kind, details...);
      const auto items = Items;
      Updated.Invoke(*items);
    }
  };

  ObservableCollection(const ObservableCollection&) = delete;
  ObservableCollection& operator=(const ObservableCollection&) = delete;

  /// The live inner container.
  const Container& Items() const { return *cell_->Items; }
  operator const Container&() const { return Items(); }
  int Count() const { return static_cast<int>(Items().size()); }
  bool IsReadOnly() const { return false; }
  Iterator begin() const { return {Items().begin(), cell_->Version}; }
  Iterator end() const { return {Items().end(), cell_->Version}; }

  Subscription AddListener(ChangeListener listener) const { return cell_->Changed.Add(std::move(listener)); }
  /// Runs after the listeners of single changes.
  Subscription AddListener(WholeListener listener) const { return cell_->Updated.Add(std::move(listener)); }

  /// Ends every listener of both kinds, whoever added it.
  void ClearListener() {
    cell_->Changed.Clear();
    cell_->Updated.Clear();
  }

  /// Kept on purpose: list binds hold the content with its listeners through this, so that either may end first.
  std::shared_ptr<Cell> Share() const { return cell_; }

  Any RawValue() const override { return cell_->Raw; }
  const Type& RawType() const override { return TypeOf<Container>(); }

  /// A `shared_ptr` to a container becomes the inner container itself; no value gives an empty one. Kept on purpose:
  /// a container given by value is copied, as an `Any` holds its own.
  void InitValueWithoutCb(const Any& value) override {
    if (!value.HasValue()) return Adopt(std::make_shared<Container>());
    using Shared = std::shared_ptr<Container>;
    Adopt(value.Is<Shared>() ? value.As<Shared>() : std::make_shared<Container>(value.As<Container>()));
  }

 protected:
  explicit ObservableCollection(Container items) { Adopt(std::make_shared<Container>(std::move(items))); }

  void Adopt(std::shared_ptr<Container> items) {
    cell_->Items = std::move(items);
    cell_->Raw = cell_->Items;
    ++cell_->Version;
  }

  const std::shared_ptr<Cell> cell_ = std::make_shared<Cell>();

 private:
  Subscription AddRawListener(RawListener listener) override {
    return cell_->Updated.Add([cell = cell_.get(), listener](const Container&) { listener(cell->Raw); });
  }
};

}  // namespace pulselane::detail
