#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/Runtime/UI/binds/BindCommand.h"
#include "framework/Runtime/UI/binds/BindList.h"
#include "framework/Runtime/UI/binds/FieldBinds.h"

namespace pulselane {
namespace detail {

template <class R>
BindCommand<> CommandBindOf(std::function<R()>);
template <class R, class P>
BindCommandWithPara<std::remove_cvref_t<P>> CommandBindOf(std::function<R(P)>);
template <class R, class P>
std::remove_cvref_t<P> ParameterOf(std::function<R(P)>);

/// The bind for a command of the type `F`, whose parameter tells which event it wants.
template <class F>
using CommandBind = decltype(CommandBindOf(std::function(std::declval<F>())));
/// What the function `F` takes.
template <class F>
using Parameter = decltype(ParameterOf(std::function(std::declval<F>())));

template <class R>
using TextAsString = std::conditional_t<std::is_convertible_v<R, std::string_view>, std::string, R>;
/// What the function `F` makes of `Args`.
template <class F, class... Args>
using Converted = TextAsString<std::remove_cvref_t<std::invoke_result_t<F, const Args&...>>>;

template <class T>
using Given = std::type_identity_t<T>;

}  // namespace detail

/// A bind can show a `T` in a `TComponent` without being told how.
template <class TComponent, class T>
concept CanShow = std::same_as<T, Any> || Supplies<TComponent, IFieldChangeCb<T>>;

/// A bind can learn a `T` from a `TComponent` without being told its event.
template <class TComponent, class T>
concept CanReport = Supplies<TComponent, IComponentEvent<T>>;

/// Makes the binds of one owner and ends them together. Ended binds wait in a pool for the next binding pass.
///
///     Binding.Bind(TxtCoin, vm.Coins);
///     Binding.Bind(TxtCombo, vm.Combo, [](int combo) { return fmt::format("X{}", combo); });
///     Binding.BindData(vm.Progress, [this](float progress) { Bar->SetFillAmount(progress); });
///     Binding.TwoWayBind(ShakeToggle, vm.Shake);
///     Binding.BindCommand(PauseBtn, [this] { Pause(); });
///
/// What each kind of component shows and reports by itself is told in Wrappers.h; asking for more does not compile.
class BindFactory {
 public:
  explicit BindFactory(Object* container) : container_(container) {}

  /// Shows the property in the component: at once, and after every change.
  template <class TComponent, class TData>
  requires CanShow<TComponent, TData>
  void Bind(const Handle<TComponent>& component, const ObservableProperty<TData>& property) {
    Make<BindField<TData>>(component, property, nullptr, FieldChangeCb<TData>());
  }

  /// Shows the property through `fieldChangeCb`, a function that returns nothing, in place of the component's own
  /// way, after `prop2CpntWrap` when that is given.
  template <class TComponent, class TData, std::invocable<const TData&> F>
  requires std::is_void_v<std::invoke_result_t<F, const TData&>>
  void Bind(const Handle<TComponent>& component, const ObservableProperty<TData>& property, F fieldChangeCb,
            detail::Given<std::function<TData(const TData&)>> prop2CpntWrap = {}) {
    Make<BindField<TData>>(component, property, std::move(prop2CpntWrap),
                           FieldChangeCb<TData>(std::move(fieldChangeCb)));
  }

  /// Shows what `field2CpntConvert`, a function that returns something, makes of the value. The two forms differ in
  /// that alone, as a converter that returned nothing would leave nothing to show.
  template <class TComponent, class TData, std::invocable<const TData&> F, class TResult = detail::Converted<F, TData>>
  requires(!std::is_void_v<TResult>) && CanShow<TComponent, TResult> void Bind(
                                            const Handle<TComponent>& component,
                                            const ObservableProperty<TData>& property, F field2CpntConvert) {
    Bind(component, property, std::move(field2CpntConvert), nullptr);
  }

  template <class TData, std::invocable<const TData&> F, class TResult = detail::Converted<F, TData>>
  requires(!std::is_void_v<TResult>) void Bind(const Handle<Object>& component,
                                               const ObservableProperty<TData>& property, F convert,
                                               FieldChangeCb<detail::Given<TResult>> show) {
    Make<ConvertBindField<TData, TResult>>(component, property, std::move(convert), std::move(show));
  }

  /// Shows what `combine` makes of two properties.
  template <class TComponent, class TData1, class TData2, class F, class TResult = detail::Converted<F, TData1, TData2>>
  requires CanShow<TComponent, TResult>
  void Bind(const Handle<TComponent>& component, const ObservableProperty<TData1>& property1,
            const ObservableProperty<TData2>& property2, F combine) {
    Bind(component, property1, property2, std::move(combine), nullptr);
  }

  template <class TData1, class TData2, class F, class TResult = detail::Converted<F, TData1, TData2>>
  void Bind(const Handle<Object>& component, const ObservableProperty<TData1>& property1,
            const ObservableProperty<TData2>& property2, F combine, FieldChangeCb<detail::Given<TResult>> show) {
    if (!show) show = BindTool::FindFieldChangeCb<TResult>(container_, component);
    if (!show) return;
    BindData(property1, property2,
             [combine, show](const TData1& first, const TData2& second) { show(combine(first, second)); });
  }

  /// Writes what the component reports into the property.
  template <class TComponent, class TData>
  requires CanReport<TComponent, TData>
  void RevertBind(const Handle<TComponent>& component, ObservableProperty<TData>& property) {
    Make<BindField<TData>>(component, property, std::identity(), static_cast<Event<TData>*>(nullptr));
  }

  template <class TComponent, class TData, class F, class TResult = detail::Parameter<F>>
  requires CanReport<TComponent, TResult>
  void RevertBind(const Handle<TComponent>& component, ObservableProperty<TData>& property, F convert) {
    Make<ConvertBindField<TData, TResult>>(component, property, std::move(convert),
                                           static_cast<Event<TResult>*>(nullptr));
  }

  /// Listens to `event` in place of the component's usual one.
  template <class TData, class TResult, class F = std::identity>
  void RevertBind(const Handle<Object>& component, ObservableProperty<TData>& property, Event<TResult>& event,
                  F convert = {}) {
    Make<ConvertBindField<TData, TResult>>(component, property, std::move(convert), &event);
  }

  /// `Bind`, then `RevertBind`. Nothing loops, as the property ignores the value that it already has.
  template <class TComponent, class TData>
  void TwoWayBind(const Handle<TComponent>& component, ObservableProperty<TData>& property) {
    Bind(component, property);
    RevertBind(component, property);
  }

  /// `toProperty` is a converter or an event, and `toComponent` a converter or a callback.
  template <class TComponent, class TData, class Back, class Forth>
  void TwoWayBind(const Handle<TComponent>& component, ObservableProperty<TData>& property, Back&& toProperty,
                  Forth toComponent) {
    Bind(component, property, std::move(toComponent));
    RevertBind(component, property, std::forward<Back>(toProperty));
  }

  template <class TData, class TResult, class Back, class Forth>
  void TwoWayBind(const Handle<Object>& component, ObservableProperty<TData>& property, Back toProperty,
                  Forth toComponent, Event<TResult>& event, FieldChangeCb<detail::Given<TResult>> show = {}) {
    Bind(component, property, std::move(toComponent), std::move(show));
    RevertBind(component, property, event, std::move(toProperty));
  }

  /// Calls `callback` at once, and after every change.
  template <class TData>
  void BindData(const ObservableProperty<TData>& property, const typename DataBind<TData>::Callback& callback) {
    Make<DataBind<TData>>(property, callback);
  }

  template <class TData1, class TData2>
  void BindData(const ObservableProperty<TData1>& property1, const ObservableProperty<TData2>& property2,
                const typename DataBind<TData1, TData2>::Callback& callback) {
    Make<DataBind<TData1, TData2>>(property1, property2, callback);
  }

  /// Runs `command` on the component's usual event: a click, or for a command with a parameter the reported value.
  /// Kept on purpose: a component class that has no usual event of that kind does not compile here, where a bind would
  /// connect nothing; a plain `Handle<Component>` is asked at run time and then connects nothing.
  template <class TComponent, class F, class TBind = detail::CommandBind<F>>
  requires Supplies<TComponent, typename TBind::Source>
  void BindCommand(const Handle<TComponent>& component, F command, typename TBind::WrapFunc wrap = {}) {
    Make<TBind>(component, std::move(command), nullptr, std::move(wrap));
  }

  /// Runs `command` on `event`, whatever the component would supply. Kept on purpose: the event that may be left out
  /// has a form of its own, as the form without it learns the bind from the command's type; any handle converts to
  /// the one taken here.
  template <class... TData>
  void BindCommand(const Handle<Object>& component, detail::Given<std::function<void(TData...)>> command,
                   Event<TData...>& event, typename pulselane::BindCommand<TData...>::WrapFunc wrap = {}) {
    Make<pulselane::BindCommand<TData...>>(component, std::move(command), &event, std::move(wrap));
  }

  /// Mirrors the list into a component that takes lists, such as a dropdown. Any other component is copied once for
  /// each item, and the callbacks see those copies come and go.
  template <class TComponent, class TData>
  void BindList(const Handle<TComponent>& component, const ObservableList<TData>& list,
                typename pulselane::BindList<TComponent, TData>::CopyCallback onCreate = {},
                typename pulselane::BindList<TComponent, TData>::CopyCallback onDestroy = {}) {
    Make<pulselane::BindList<TComponent, TData>>(component, list, std::move(onCreate), std::move(onDestroy));
  }

  /// Ends every bind, in the order of making. Listeners that others put on the same values and events stay.
  void Reset();

  /// Kept on purpose: how many ended binds wait for reuse, for checks of the pooling.
  int PooledCount() const { return static_cast<int>(cacheBinds_.size()); }

 protected:
  /// A bind whose set-up fails is dropped, with all that it had connected.
  template <class TBind, class... Args>
  void Make(Args&&... args) {
    auto bind = TakeFromPool(typeid(TBind));
    if (!bind) bind = std::make_unique<TBind>(container_);
    try {
      static_cast<TBind&>(*bind).Reset(std::forward<Args>(args)...);
    } catch (...) {
      bind->Clear();
      throw;
    }
    binds_.push_back(std::move(bind));
  }

 private:
  /// The oldest pooled bind of exactly this class, or null.
  std::unique_ptr<BaseBind> TakeFromPool(const std::type_info& bindClass);

  Object* container_;
  std::vector<std::unique_ptr<BaseBind>> binds_;
  std::vector<std::unique_ptr<BaseBind>> cacheBinds_;
};

}  // namespace pulselane
