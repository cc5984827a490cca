/*
 * Makes the callbacks through which binds write values into components, and hands out the
 * components' own events. The callbacks capture handles, or a copy of the wrapper, instead of
 * `this`, so they still work once the wrapper is gone. Numbers take a detour: `TextOutput` turns
 * them into text and passes it to the string callback that the label or button wrapper supplies.
 */
#include "framework/Runtime/UI/Wrap/Wrappers.h"

#include "base/Error.h"
#include "base/text/Numbers.h"
#include "engine/render/pictures/Sprite.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/services/assets/Res.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

// `output` is taken as its string interface, where `{}` can only mean the string overload. The
// string callback is fetched once, when the number callback is made, and is kept inside it.
template <class T>
FieldChangeCb<T> NumberOutput(IFieldChangeCb<std::string>& output, std::string_view format = {}) {
  // `format` is captured as a view, without its characters, so they must outlive the callback;
  // string literals do.
  return [show = output.GetFieldChangeCb({}), format](T number) { show(NumberText(number, format)); };
}

}  // namespace

void ThrowUnknownChange() { throw ArgumentOutOfRangeError("type"); }

FieldChangeCb<bool> DefaultWrapper::GetFieldChangeCb(std::type_identity<bool>) {
  const auto component = target_.As<Component>();
  // A target that is no component has no scene object to switch, so the caller gets an empty
  // callback and must test for it.
  if (!component) return nullptr;
  return [component](bool active) { component->GetSceneObject()->SetActive(active); };
}

FieldChangeCb<int> TextOutput::GetFieldChangeCb(std::type_identity<int>) { return NumberOutput<int>(*this); }

FieldChangeCb<std::int64_t> TextOutput::GetFieldChangeCb(std::type_identity<std::int64_t>) {
  return NumberOutput<std::int64_t>(*this);
}

// Only the digits that the type is sure of, so that rounding noise stays off the screen.
FieldChangeCb<float> TextOutput::GetFieldChangeCb(std::type_identity<float>) {
  return NumberOutput<float>(*this, "G7");
}

FieldChangeCb<double> TextOutput::GetFieldChangeCb(std::type_identity<double>) {
  // For example, 0.1 + 0.2 is stored as 0.30000000000000004, which 15 digits show as 0.3.
  return NumberOutput<double>(*this, "G15");
}

FieldChangeCb<std::string> TextWrapper::GetFieldChangeCb(std::type_identity<std::string>) {
  return [label = Target()](const std::string& text) { label->SetText(text); };
}

// The base is initialized first, as `Target()` reads its handle. The labels are looked up only
// here, so one added to the button later is not written to.
ButtonWrapper::ButtonWrapper(Handle<Object> component, Object* container)
    : BaseWrapper(std::move(component), container),
      text_(Target()->GetComponentInChildren<Label>()),
      richText_(Target()->GetComponentInChildren<RichLabel>()) {}

FieldChangeCb<std::string> ButtonWrapper::GetFieldChangeCb(std::type_identity<std::string>) {
  return [label = text_, richLabel = richText_](const std::string& text) {
    // Each label is tested on every write, and a button with both kinds shows the text in both.
    if (label) label->SetText(text);
    if (richLabel) richLabel->SetText(text);
  };
}

Event<>* ButtonWrapper::GetComponentEvent() { return &Target()->OnClick; }

// Replaces the active flag of the base: a `bool` bound to a toggle turns it on or off and leaves
// its object's active state alone.
FieldChangeCb<bool> ToggleWrapper::GetFieldChangeCb(std::type_identity<bool>) {
  return [toggle = Target()](bool on) { toggle->SetIsOn(on); };
}

Event<bool>* ToggleWrapper::GetComponentEvent() { return &Target()->OnValueChanged; }

FieldChangeCb<std::string> InputFieldWrapper::GetFieldChangeCb(std::type_identity<std::string>) {
  return [field = Target()](const std::string& text) { field->SetText(text); };
}

Event<std::string>* InputFieldWrapper::GetComponentEvent() { return &Target()->OnEndEdit; }

FieldChangeCb<float> SliderWrapper::GetFieldChangeCb(std::type_identity<float>) {
  return [slider = Target()](float value) { slider->SetValue(value); };
}

Event<float>* SliderWrapper::GetComponentEvent() { return &Target()->OnValueChanged; }

FieldChangeCb<std::string> ImageWrapper::GetFieldChangeCb(std::type_identity<std::string>) {
  // The cast gives null for a missing container as well as for one without its own loader, and
  // both cases fall back to the default one. The choice is made once, so later paths go through
  // the same loader.
  auto* custom = dynamic_cast<ICustomRes*>(container_);
  return [image = Target(), res = custom ? custom->GetRes() : Res::Default()](const std::string& path) {
    if (path.empty()) return;
    res->LoadAssetAsync<Sprite>(path)->Callbackable().OnCallback([image](auto& load) {
      // Kept on purpose: a failed load is also logged, as a missing picture is otherwise hard to trace.
      if (load.Exception()) Log::Error(load.Exception());
      // The load may end after the image is gone, hence the test at this point and not when the
      // load starts.
      if (image) image->SetSprite(load.Result());
    });
  };
}

FieldChangeCb<int> DropdownWrapper::GetFieldChangeCb(std::type_identity<int>) {
  return [dropdown = Target()](int index) { dropdown->SetValue(index); };
}

Event<int>* DropdownWrapper::GetComponentEvent() { return &Target()->OnValueChanged; }

DropdownWrapper::Handler DropdownWrapper::GetBindListFunc() {
  // The handler owns its copy of the wrapper, and is `mutable` because `Clear` is not const.
  return [self = *this](CollectionChange kind, const DropdownOption& option, int index) mutable {
    switch (kind) {
      case CollectionChange::Add: return self.Target()->InsertOption(index, option);
      case CollectionChange::Remove: return self.Target()->RemoveOption(index);
      case CollectionChange::Replace: return self.Target()->ReplaceOption(index, option);
      case CollectionChange::Move: return;
      case CollectionChange::Reset: return self.Clear();
    }
    // Every case above returns, so only a value outside the enumerators gets here.
    ThrowUnknownChange();
  };
}

void DropdownWrapper::Clear() { Target()->ClearOptions(); }

}  // namespace pulselane
