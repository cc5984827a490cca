#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Error.h"
#include "framework/Runtime/UI/observables/IObservable.h"

namespace pulselane {

/// A value that tells its listeners each time it changes. Use it from one thread at a time.
///
/// Kept on purpose: a listener is removed by dropping the `Subscription` that adding it gave, which stands for
/// `RemoveListener`, as a callable has no identity to look it up by; one that ends during a notification misses the
/// rest of it, as its owner may have ended. The untyped operations are public, as C++ has no members reachable only
/// through an interface. Kept on purpose: a text property is never null; it starts as "", its `ToString` is "" and its
/// `RawType` the string type, as text here has no null (an optional text would have one).
template <class T>
class ObservableProperty final : public Object, public IObservable, public IClearable {
 public:
  using Listener = std::function<void(const T&)>;

  /// The value with its listeners. A bind shares it, so that the bind and the property may end in either order.
  class Cell {
   public:
    /// Stores a different value and then notifies. `value` is not `Value` itself.
    void Set(const T& value) {
      if (detail::SameValue(Value, value)) return;
      Overwrite(value);
      Notify(value);
    }

    /// Notifies with the stored value, as it is: nothing is copied.
    void Notify() { Notify(Value); }

    /// Replaces the value without a notification.
    void Overwrite(const T& value) {
      // A notification under way over the stored value goes on with the value that it began with.
      for (Notification* notification = current_; notification; notification = notification->Outer) {
        if (notification->Value == &Value) notification->Value = &notification->Kept.emplace(Value);
      }
      Value = value;
    }

    /// The value of the notification under way as an untyped value. It is boxed once for all untyped listeners, and
    /// into the same box as the change before, so that a change costs no allocation once the box is big enough.
    const Any& Boxed() {
      Notification& notification = *current_;
      if (notification.Boxed) return *notification.Boxed;
      const bool boxIsFree = !boxInUse_;
      Any& box = boxIsFree ? box_ : notification.OwnBox;  // a nested change must not overwrite an outer one's box
      T* held = box.GetObject() ? nullptr : box.template Find<T>();  // an object would be shared by copies of the box
      held ? void(*held = *notification.Value) : void(box = *notification.Value);
      boxInUse_ = true;
      notification.OwnsSharedBox = boxIsFree;
      return *(notification.Boxed = &box);
    }

    bool IsNotifying() const { return current_ != nullptr; }

    T Value{};
    Event<const T&> Changed;

   private:
    /// One notification under way. They form a stack, innermost first, for as long as they run.
    struct Notification {
      Notification(Cell& cell, const T& value) : Owner(cell), Value(&value), Outer(cell.current_) {
        cell.current_ = this;
      }
      Notification(const Notification&) = delete;
      Notification& operator=(const Notification&) = delete;
      ~Notification() {
        Owner.current_ = Outer;
        if (OwnsSharedBox) Owner.boxInUse_ = false;
      }

      Cell& Owner;
      const T* Value;
      Notification* Outer;
      std::optional<T> Kept;
      const Any* Boxed = nullptr;
      Any OwnBox;
      bool OwnsSharedBox = false;
    };

    void Notify(const T& value) {
      Notification notification(*this, value);
      Changed.ForEach([&](const auto& callback) { callback(*notification.Value); });
    }

    Notification* current_ = nullptr;
    Any box_;
    bool boxInUse_ = false;
  };

  static void Describe(TypeBuilder<ObservableProperty>& type) {
    type.template Interface<IObservable>().template Constructor<T>().Property("Value", &ObservableProperty::Value,
                                                                              &ObservableProperty::SetValue);
  }

  ObservableProperty() = default;
  explicit ObservableProperty(T value) { cell_->Value = std::move(value); }
  ObservableProperty(const ObservableProperty&) = delete;
  ObservableProperty& operator=(const ObservableProperty&) = delete;

  const T& Value() const { return cell_->Value; }
  operator const T&() const { return Value(); }

  /// Stores a different value and then calls the listeners; an equal one does nothing. A listener's failure leaves
  /// this call, and the value stays stored.
  void SetValue(T value) {
    const auto cell = cell_;  // a listener may end the property
    cell->Set(value);
  }

  /// Calls `listener` at once with the current value, and then on every change.
  Subscription AddListener(Listener listener) const {
    if (!listener) throw NullReferenceError("An observable was given no listener.");
    const auto cell = cell_;  // the first call may already end the property's owner
    listener(T(cell->Value));
    return cell->Changed.Add(std::move(listener));
  }

  /// Ends every listener, whoever added it.
  void Clear() override { cell_->Changed.Clear(); }

  /// Kept on purpose: binds hold the value with its listeners through this, so that either may end first.
  std::shared_ptr<Cell> Share() const { return cell_; }

  std::string ToString() const override {
    const Any value = RawValue();
    return value.HasValue() ? value.ToString() : "null";
  }

  Any RawValue() const override { return Value(); }
  const Type& RawType() const override { return RawValue().GetType(); }
  void ForceTrigger() override {
    const auto cell = cell_;
    cell->Notify();
  }

  void InitValueWithoutCb(const Any& value) override {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      cell_->Overwrite(NumberIn(value));
    } else {
      cell_->Overwrite(value.HasValue() ? value.As<T>() : T());
    }
  }

 private:
  template <std::same_as<T> Number = T>
  static Number NumberIn(const Any& value) {
    if constexpr (std::is_enum_v<Number>) {
      if (const auto* number = value.Find<std::underlying_type_t<Number>>()) return static_cast<Number>(*number);
    }
    return value.Ref<Number>();
  }

  Subscription AddRawListener(RawListener listener) override {
    return cell_->Changed.Add([cell = cell_.get(), listener = std::move(listener)](const T& value) {
      cell->IsNotifying() ? listener(cell->Boxed()) : listener(Any(value));
    });
  }

  std::shared_ptr<Cell> cell_ = std::make_shared<Cell>();
};

extern template class ObservableProperty<bool>;
extern template class ObservableProperty<int>;
extern template class ObservableProperty<float>;
extern template class ObservableProperty<std::string>;

}  // namespace pulselane
