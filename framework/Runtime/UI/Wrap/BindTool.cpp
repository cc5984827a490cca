#include "framework/Runtime/UI/Wrap/BindTool.h"

#include "base/Error.h"
#include "base/object/AnyNumber.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Label.h"

namespace pulselane {
namespace {

template <class... Rows>
std::unique_ptr<DefaultWrapper> FirstAccepting(detail::WrapperTable<Rows...>, Object* container,
                                               const Handle<Object>& component) {
  std::unique_ptr<DefaultWrapper> wrapper;
  ((component.As<typename Rows::Kind>() && (wrapper = std::make_unique<Rows>(component, container))) || ...);
  return wrapper;
}

/// The callbacks of one component for each of the types that an untyped value may hold.
template <class... T>
class UntypedOutput {
 public:
  UntypedOutput(Object* container, const Handle<Object>& component)
      : callbacks_(BindTool::FindFieldChangeCb<T>(container, component)...) {}

  void operator()(const Any& value) const {
    if (!value.HasValue()) return void(TryShow<std::string>(std::string()));
    bool shown = (TryShow<T>(value) || ...);
    // A script's numbers are never floats, which is all that a slider takes.
    if (!shown) VisitNumber(value, [&](auto number) { shown = TryShow<float>(static_cast<float>(number)); });
    if (!shown) throw InvalidCastError("The component cannot show a " + value.GetType().Name());
  }

 private:
  template <class V>
  bool TryShow(const Any& value) const {
    const auto& show = std::get<FieldChangeCb<V>>(callbacks_);
    const V* held = value.Find<V>();
    if (show && held) show(*held);
    return show && held;
  }

  std::tuple<FieldChangeCb<T>...> callbacks_;
};

}  // namespace

std::unique_ptr<DefaultWrapper> BindTool::GetDefaultWrapper(Object* container, const Handle<Object>& component) {
  auto wrapper = FirstAccepting(detail::SupportedWrappers(), container, component);
  return wrapper ? std::move(wrapper) : std::make_unique<DefaultWrapper>(component, container);
}

template <>
FieldChangeCb<Any> BindTool::FindFieldChangeCb<Any>(Object* container, const Handle<Object>& component) {
  if (!component) return nullptr;
  return UntypedOutput<std::string, bool, int, std::int64_t, float, double>(container, component);
}

}  // namespace pulselane
