#pragma once

#include "framework/Runtime/UI/Wrap/BindTool.h"
#include "framework/Runtime/UI/binds/BaseBind.h"

namespace pulselane {

/// Runs a command on each event of a component, with the event's value if it has one.
///
/// Kept on purpose: one template serves both the plain and the valued form, and it takes no component class, as the
/// component is reached through its wrapper at run time; so the pool keeps command binds by their value type alone.
template <class... TData>
class BindCommand final : public BaseBind {
 public:
  using BaseBind::BaseBind;
  using Command = std::function<void(TData...)>;
  using ComponentEvent = Event<TData...>;
  using Source = IComponentEvent<TData...>;
  /// Is given the command on each event, and answers with what to run in its place.
  using WrapFunc = std::function<Command(const Command&)>;

  /// An event that is not given comes from the component or its wrapper; without one nothing is connected.
  void Reset(const Handle<Object>& component, Command command, ComponentEvent* event, WrapFunc wrap) {
    if (!command) command = [](TData...) {};
    if (wrap) command = [command, wrap = std::move(wrap)](TData... value) { wrap(command)(value...); };
    InitEvent(component, event, std::move(command));
  }

 private:
  /// Completes the event from the component or its wrapper, and connects the command to it.
  void InitEvent(const Handle<Object>& component, ComponentEvent* event, Command command) {
    if (!event) event = FindEvent(component);
    if (event) listeners_[0] = event->Add(std::move(command));
  }

  /// Without a value the wrapper is asked when the component gives no event; with one, only the first of the two
  /// that reports such values is asked.
  ComponentEvent* FindEvent(const Handle<Object>& component) {
    if constexpr (sizeof...(TData) > 0) return BindTool::FirstComponentEvent<TData...>(container_, component);
    return BindTool::FindComponentEvent<TData...>(container_, component);
  }
};

/// The form whose command takes the event's value. Kept on purpose: a name for the valued form of the one template.
template <class TData>
using BindCommandWithPara = BindCommand<TData>;

}  // namespace pulselane
