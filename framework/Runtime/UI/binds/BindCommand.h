#pragma once

#include "framework/Runtime/UI/Wrap/BindTool.h"
#include "framework/Runtime/UI/binds/BaseBind.h"

namespace pulselane {

/// Runs a command on each event of a component, with the event's value if it has one.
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
    if constexpr (sizeof...(TData) > 0) {
      if (auto* own = dynamic_cast<Source*>(component.Get())) return own->GetComponentEvent();
    }
    return BindTool::FindComponentEvent<TData...>(container_, component);
  }
};

/// The form whose command takes the event's value.
template <class TData>
using BindCommandWithPara = BindCommand<TData>;

}  // namespace pulselane
