#pragma once

#include "framework/Runtime/UI/Wrap/BindTool.h"
#include "framework/Runtime/UI/binds/BaseBind.h"
#include "framework/Runtime/UI/observables/ObservableProperty.h"

namespace pulselane {

/// The direction of a field bind.
enum class BindType {
  OnWay,   ///< From the property to the component.
  Revert,  ///< From the component's event to the property.
};

namespace detail {

/// Logs the assertion for a component that can neither show nor report the `data` of its bind.
void ReportMissingWrapper(BindType direction, const Handle<Object>& component, const Type& data);

}  // namespace detail

/// Connects a property of `TData` with a component that shows or reports a `TResult`, in one direction. A callback or
/// an event that is not given comes from the component or its wrapper; without one the bind connects nothing, which
/// a plain bind reports as an assertion and a converting one (`kConverts`) silently.
///
/// Kept on purpose: one class serves every component, which is reached through its wrapper at run time, so binds are
/// pooled by their value types and not by component class.
template <class TData, class TResult = TData, bool kConverts = false>
class BindField final : public BaseBind {
 public:
  using BaseBind::BaseBind;

  /// One way: shows the current value at once, and then every change.
  void Reset(const Handle<Object>& component, const ObservableProperty<TData>& property,
             std::function<TResult(const TData&)> convert, FieldChangeCb<TResult> show) {
    if (InitEvent(component, show)) InitCpntValue(property, std::move(convert), std::move(show));
  }

  /// Revert: writes nothing until the component reports.
  void Reset(const Handle<Object>& component, ObservableProperty<TData>& property,
             std::function<TData(const TResult&)> convert, Event<TResult>* event) {
    if (!InitEvent(component, event)) return;
    listeners_[0] = event->Add(
        [cell = property.Share(), convert = std::move(convert)](const TResult& value) { cell->Set(convert(value)); });
  }

 private:
  /// Completes the component's callback, or its event, from the component or its wrapper. False when there is none.
  // A plain bind asks only the first of the component and its wrapper that deals in such values; a converting one
  // asks the wrapper too when the component has nothing.
  bool InitEvent(const Handle<Object>& component, FieldChangeCb<TResult>& show) {
    if (!show && (kConverts || std::same_as<TResult, Any>)) {
      show = BindTool::FindFieldChangeCb<TResult>(container_, component);
    } else if (!show) {
      show = BindTool::FirstFieldChangeCb<TResult>(container_, component);
    }
    if (!show && !kConverts) detail::ReportMissingWrapper(BindType::OnWay, component, TypeOf<TResult>());
    return static_cast<bool>(show);
  }
  bool InitEvent(const Handle<Object>& component, Event<TResult>*& event) {
    if (!event && kConverts) event = BindTool::FindComponentEvent<TResult>(container_, component);
    if (!event && !kConverts) event = BindTool::FirstComponentEvent<TResult>(container_, component);
    if (!event && !kConverts) detail::ReportMissingWrapper(BindType::Revert, component, TypeOf<TResult>());
    return event != nullptr;
  }

  /// Brings the component to the property's value, once, and follows it from then on.
  void InitCpntValue(const ObservableProperty<TData>& property, std::function<TResult(const TData&)> convert,
                     FieldChangeCb<TResult> show) {
    if constexpr (std::same_as<TData, TResult>) {
      if (!convert) return void(listeners_[0] = property.AddListener(std::move(show)));
    }
    listeners_[0] = property.AddListener(
        [convert = std::move(convert), show = std::move(show)](const TData& value) { show(convert(value)); });
  }
};

/// The form whose component deals in another type than the property.
template <class TData, class TResult>
using ConvertBindField = BindField<TData, TResult, /*kConverts=*/true>;

/// Hands the values of one or two properties to a callback: once at set-up, and then on every change of either.
template <class... TData>
class DataBind final : public BaseBind {
 public:
  using BaseBind::BaseBind;
  using Callback = std::function<void(const TData&...)>;

  void Reset(const ObservableProperty<TData>&... properties, const Callback& callback) {
    if (!callback) return;
    if constexpr (sizeof...(TData) == 1) {
      listeners_[0] = (properties.AddListener(callback), ...);
    } else {
      Follow(properties.Share()..., callback);
    }
  }

 private:
  void Follow(auto first, auto second, const Callback& callback) {
    callback(first->Value, second->Value);
    listeners_[0] = first->Changed.Add([second, callback](const auto& value) { callback(value, second->Value); });
    listeners_[1] = second->Changed.Add([first, callback](const auto& value) { callback(first->Value, value); });
  }
};

}  // namespace pulselane
