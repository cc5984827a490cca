#pragma once

#include <memory>
#include <string>

#include "base/Error.h"
#include "framework/Runtime/UI/observables/IObservable.h"

namespace pulselane {

/// A value that tells its listeners each time it changes. Use it from one thread at a time.
template <class T>
class ObservableProperty final : public Object, public IObservable, public IClearable {
 public:
  using Listener = std::function<void(const T&)>;

  /// The value with its listeners. A bind shares it, so that the bind and the property may end in either order.
  struct Cell {
    void Set(const T& value) {
      if (detail::SameValue(Value, value)) return;
      Value = value;
      Changed.Invoke(value);
    }

    T Value{};
    Event<const T&> Changed;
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
  void SetValue(T value) { cell_->Set(value); }

  /// Calls `listener` at once with the current value, and then on every change.
  Subscription AddListener(Listener listener) const {
    if (!listener) throw NullReferenceError("An observable was given no listener.");
    const auto cell = cell_;  // the first call may already end the property's owner
    listener(T(cell->Value));
    return cell->Changed.Add(std::move(listener));
  }

  /// Ends every listener, whoever added it.
  void Clear() override { cell_->Changed.Clear(); }

  std::shared_ptr<Cell> Share() const { return cell_; }

  std::string ToString() const override {
    const Any value = RawValue();
    return value.HasValue() ? value.ToString() : "null";
  }

  Any RawValue() const override { return Value(); }
  const Type& RawType() const override { return RawValue().GetType(); }
  void ForceTrigger() override { cell_->Changed.Invoke(T(Value())); }

  void InitValueWithoutCb(const Any& value) override {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      cell_->Value = NumberIn(value);
    } else {
      cell_->Value = value.HasValue() ? value.As<T>() : T();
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

  Subscription AddRawListener(RawListener listener) override { return cell_->Changed.Add(std::move(listener)); }

  std::shared_ptr<Cell> cell_ = std::make_shared<Cell>();
};

extern template class ObservableProperty<bool>;
extern template class ObservableProperty<int>;
extern template class ObservableProperty<float>;
extern template class ObservableProperty<std::string>;

}  // namespace pulselane
