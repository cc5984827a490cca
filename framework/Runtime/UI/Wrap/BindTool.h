#pragma once

#include <concepts>
#include <memory>

#include "base/object/Any.h"
#include "framework/Runtime/UI/Wrap/Wrappers.h"

namespace pulselane {
namespace detail {

/// Wrappers in the order in which they are tried. The compiler and the run-time look-up read the same table.
template <class... Rows>
struct WrapperTable {
  template <class TComponent, class Interface>
  static constexpr bool kSupplies =
      ((std::is_base_of_v<typename Rows::Kind, TComponent> && std::is_base_of_v<Interface, Rows>) || ...);
};

using SupportedWrappers = WrapperTable<TextWrapper, ToggleWrapper, InputFieldWrapper, SliderWrapper, ButtonWrapper,
                                       ImageWrapper, DropdownWrapper>;

}  // namespace detail

/// A `TComponent`, or its wrapper, implements `Interface`. Of a plain `Component` this is only known at run time.
template <class TComponent, class Interface>
concept Supplies = std::same_as<TComponent, Component> || std::derived_from<TComponent, Interface> ||
    detail::SupportedWrappers::kSupplies<TComponent, Interface> ||
    (std::derived_from<TComponent, Component>&& std::derived_from<DefaultWrapper, Interface>);

/// Finds what a bind needs of a component, on the component itself or else on its wrapper.
namespace BindTool {

/// A new wrapper of the component's kind; a `DefaultWrapper` for other kinds and for no component.
std::unique_ptr<DefaultWrapper> GetDefaultWrapper(Object* container, const Handle<Object>& component);

/// The answer of the first of the two that implements `Interface` and has one; empty when neither has.
template <class Interface, class Question>
auto Ask(Object* container, const Handle<Object>& component, Question question) {
  std::invoke_result_t<Question, Interface&> answer{};
  if (auto* own = dynamic_cast<Interface*>(component.Get())) answer = question(*own);
  if (answer) return answer;
  const auto wrapper = GetDefaultWrapper(container, component);
  if (auto* wrapped = dynamic_cast<Interface*>(wrapper.get())) answer = question(*wrapped);
  return answer;
}

/// The answer of the first of the two that implements `Interface`, which alone is asked; empty when neither does.
template <class Interface, class Question>
auto AskFirst(Object* container, const Handle<Object>& component, Question question) {
  if (auto* own = dynamic_cast<Interface*>(component.Get())) return question(*own);
  const auto wrapper = GetDefaultWrapper(container, component);
  auto* wrapped = dynamic_cast<Interface*>(wrapper.get());
  return wrapped ? question(*wrapped) : std::invoke_result_t<Question, Interface&>{};
}

/// A plain field bind asks only the first of the component and its wrapper that shows such values.
template <class T>
FieldChangeCb<T> FirstFieldChangeCb(Object* container, const Handle<Object>& component) {
  return AskFirst<IFieldChangeCb<T>>(container, component, [](auto& target) { return target.GetFieldChangeCb({}); });
}

/// A plain field bind and a command with a value ask only the first of the two that reports such values.
template <class... T>
Event<T...>* FirstComponentEvent(Object* container, const Handle<Object>& component) {
  return AskFirst<IComponentEvent<T...>>(container, component, [](auto& target) { return target.GetComponentEvent(); });
}

template <class T>
FieldChangeCb<T> FindFieldChangeCb(Object* container, const Handle<Object>& component) {
  return Ask<IFieldChangeCb<T>>(container, component, [](auto& target) { return target.GetFieldChangeCb({}); });
}

/// Shows each value as the type that it holds, and nothing as the empty text. The callback throws `InvalidCastError`
/// for a type that the component cannot show.
template <>
FieldChangeCb<Any> FindFieldChangeCb<Any>(Object* container, const Handle<Object>& component);

template <class... T>
Event<T...>* FindComponentEvent(Object* container, const Handle<Object>& component) {
  return Ask<IComponentEvent<T...>>(container, component, [](auto& target) { return target.GetComponentEvent(); });
}

template <class T>
typename IBindList<T>::Handler FindBindListFunc(Object* container, const Handle<Object>& component) {
  return Ask<IBindList<T>>(container, component, [](auto& target) { return target.GetBindListFunc(); });
}

}  // namespace BindTool
}  // namespace pulselane
