#pragma once

#include <string>
#include <string_view>

#include "base/Event.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Label.h"

namespace pulselane {

/// One line of text that the player edits: all that InputField and RichInputField are. A press begins the edit.
/// Return or a press elsewhere ends it, and so does Escape, which first restores the text.
class TextInput : public Selectable, public SelectionHandler {
 public:
  static void Describe(TypeBuilder<TextInput>& type);

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);

  /// Raised for every change, whether by the player or by code.
  Event<std::string> OnValueChanged;
  Event<std::string> OnEndEdit;

  /// Shows the text. By default the child "Text".
  Handle<TextGraphic> TextLabel;
  /// Active while the text is empty. By default the child "Placeholder".
  Handle<Transform> Placeholder;
  /// How many characters the player may enter; zero for any number.
  int CharacterLimit = 0;

  void OnPointerDown(const PointerEvent& event) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnUpdateSelected() override;

 protected:
  explicit TextInput(bool tags) : Selectable(Transition::Tint), tags_(tags) {}

  void OnCreate() override;
  void OnDisable() override;

 private:
  void Type(std::string_view typed);
  void HandleKey(std::string_view key);
  void Splice(std::size_t first, std::size_t count, std::u32string_view replacement);
  void MoveCaret(std::size_t index);
  void EndEdit();
  void ShowText() const;

  std::string text_;
  std::string textBeforeEdit_;
  std::size_t caret_ = 0;  // in characters
  bool editing_ = false;
  bool tags_;
};

/// An input field that shows its text as written.
class InputField : public TextInput {
 public:
  InputField() : TextInput(false) {}
};

/// An input field that obeys the style tags in its text, except while it is being edited.
class RichInputField : public TextInput {
 public:
  RichInputField() : TextInput(true) {}
};

}  // namespace pulselane
