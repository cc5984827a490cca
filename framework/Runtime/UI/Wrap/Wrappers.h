#pragma once

#include <cstdint>
#include <string>

#include "base/object/Handle.h"
#include "framework/Runtime/UI/Wrap/WrapperInterfaces.h"

namespace pulselane {

class Button;
class Component;
class Dropdown;
class Image;
class Label;
class RichLabel;
class Slider;
class TextGraphic;
class TextInput;
class Toggle;
struct DropdownOption;

/// Gives binds what a component of the engine does not offer itself. Every wrapper of a component shows a `bool`, as
/// the active flag of its scene object unless it has a better use for it. Kept on purpose: this is the base of
/// `BaseWrapper<T>`, which holds the active flag for all, and the wrappers are chosen from a table known to the
/// compiler, so no constructor is looked up at run time.
class DefaultWrapper : public IFieldChangeCb<bool> {
 public:
  /// `container` is the view that binds, if any.
  DefaultWrapper(Handle<Object> component, Object* container) : container_(container), target_(std::move(component)) {}

  FieldChangeCb<bool> GetFieldChangeCb(std::type_identity<bool>) override;

 protected:
  Object* container_;
  Handle<Object> target_;
};

/// The wrapper of one kind of component, and of the classes derived from it.
template <class T>
class BaseWrapper : public DefaultWrapper {
 public:
  using Kind = T;
  using DefaultWrapper::DefaultWrapper;

 protected:
  Handle<T> Target() const { return target_.As<T>(); }
};

/// Shows texts, and numbers as texts. Kept on purpose: numbers are written in the invariant form, not in the current
/// culture's, as the project has none; and the label and the button share this one output.
class TextOutput : public IFieldChangeCb<std::string>,
                   public IFieldChangeCb<int>,
                   public IFieldChangeCb<std::int64_t>,
                   public IFieldChangeCb<float>,
                   public IFieldChangeCb<double> {
 public:
  FieldChangeCb<std::string> GetFieldChangeCb(std::type_identity<std::string>) override = 0;
  FieldChangeCb<int> GetFieldChangeCb(std::type_identity<int>) override;
  FieldChangeCb<std::int64_t> GetFieldChangeCb(std::type_identity<std::int64_t>) override;
  FieldChangeCb<float> GetFieldChangeCb(std::type_identity<float>) override;
  FieldChangeCb<double> GetFieldChangeCb(std::type_identity<double>) override;
};

/// Shows texts and numbers in a label, plain or rich.
class TextWrapper final : public BaseWrapper<TextGraphic>, public TextOutput {
 public:
  using BaseWrapper::BaseWrapper;
  FieldChangeCb<std::string> GetFieldChangeCb(std::type_identity<std::string>) override;
};

// Kept on purpose: one wrapper serves both kinds of label, and one both kinds of input field, through their common
// base.
using RichTextWrapper = TextWrapper;

/// Shows texts and numbers in a button's labels, and reports its clicks.
class ButtonWrapper final : public BaseWrapper<Button>, public TextOutput, public IComponentEvent<> {
 public:
  /// Finds the button's first label of each kind, on its object or an active descendant; either may be missing.
  ButtonWrapper(Handle<Object> component, Object* container);

  FieldChangeCb<std::string> GetFieldChangeCb(std::type_identity<std::string>) override;
  Event<>* GetComponentEvent() override;

 private:
  Handle<Label> text_;
  Handle<RichLabel> richText_;
};

/// Shows and reports a toggle's on state.
class ToggleWrapper final : public BaseWrapper<Toggle>, public IComponentEvent<bool> {
 public:
  using BaseWrapper::BaseWrapper;
  FieldChangeCb<bool> GetFieldChangeCb(std::type_identity<bool>) override;
  Event<bool>* GetComponentEvent() override;
};

/// Shows the text of an input field, plain or rich, and reports it when editing ends.
class InputFieldWrapper final : public BaseWrapper<TextInput>,
                                public IFieldChangeCb<std::string>,
                                public IComponentEvent<std::string> {
 public:
  using BaseWrapper::BaseWrapper;
  FieldChangeCb<std::string> GetFieldChangeCb(std::type_identity<std::string>) override;
  Event<std::string>* GetComponentEvent() override;
};

using RichTextInputFieldWrapper = InputFieldWrapper;

/// Shows and reports a slider's value.
class SliderWrapper final : public BaseWrapper<Slider>, public IFieldChangeCb<float>, public IComponentEvent<float> {
 public:
  using BaseWrapper::BaseWrapper;
  FieldChangeCb<float> GetFieldChangeCb(std::type_identity<float>) override;
  Event<float>* GetComponentEvent() override;
};

/// Shows the sprite at an asset path, which it loads in the background through the container's loader. An empty path
/// changes nothing, a failed load clears the sprite, and of two loads the one that ends last decides.
class ImageWrapper final : public BaseWrapper<Image>, public IFieldChangeCb<std::string> {
 public:
  using BaseWrapper::BaseWrapper;
  FieldChangeCb<std::string> GetFieldChangeCb(std::type_identity<std::string>) override;
};

/// Shows and reports a dropdown's selected index, and mirrors a list into its options.
class DropdownWrapper final : public BaseWrapper<Dropdown>,
                              public IFieldChangeCb<int>,
                              public IComponentEvent<int>,
                              public IBindList<DropdownOption> {
 public:
  using BaseWrapper::BaseWrapper;
  FieldChangeCb<int> GetFieldChangeCb(std::type_identity<int>) override;
  Event<int>* GetComponentEvent() override;
  Handler GetBindListFunc() override;

  /// Removes every option.
  void Clear();
};

}  // namespace pulselane
