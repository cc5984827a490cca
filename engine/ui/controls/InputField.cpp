/*
 * Edits one line of UTF-8 text, with the caret counted in characters. Selection starts an edit,
 * typed text and keys are then taken from the input while the field stays selected, and
 * deselection ends it. Insertions and deletions go through Splice to SetText, which corrects the
 * caret, refreshes the label and raises the change event.
 */
#include "engine/ui/controls/InputField.h"

#include <algorithm>

#include "base/reflection/TypeBuilder.h"
#include "base/text/Strings.h"
#include "base/text/Utf8.h"
#include "engine/input/Input.h"
#include "engine/ui/ClipMask.h"
#include "engine/ui/events/EventSystem.h"

namespace pulselane {

void TextInput::Describe(TypeBuilder<TextInput>& type) {
  type.Base<Selectable>()
      .Property("Text", &TextInput::Text, &TextInput::SetText)
      .Field("TextLabel", &TextInput::TextLabel)
      .Field("Placeholder", &TextInput::Placeholder)
      .Field("CharacterLimit", &TextInput::CharacterLimit);
}

void TextInput::SetText(std::string_view text) {
  if (text == text_) return;
  text_ = text;
  // The new text may be shorter, so the caret is clamped again. This also redraws the text, before
  // listeners run.
  MoveCaret(caret_);
  OnValueChanged.Invoke(std::string(text_));  // a copy, as a listener may set the text again
}

void TextInput::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  OnSelect();
  // This comes after OnSelect, which puts the caret at the end when an edit begins.
  if (editing_ && TextLabel) MoveCaret(TextLabel->CaretAt(event.Position));
}

void TextInput::OnSelect() {
  if (editing_ || !AcceptsInput()) return;
  editing_ = true;
  textBeforeEdit_ = text_;
  // The size in bytes is never less than the number of characters, so MoveCaret clamps it to the
  // end.
  MoveCaret(text_.size());
}

void TextInput::OnDeselect() { EndEdit(); }

void TextInput::OnUpdateSelected() {
  if (!AcceptsInput()) EndEdit();
  for (const Typed& typed : Input::Get().Typing()) {
    // A key or a listener may end the edit midway, and what was typed after that is dropped.
    if (!editing_) break;
    if (typed.Key.empty()) {
      Type(typed.Text);
    } else {
      HandleKey(typed.Key);
    }
  }
}

void TextInput::OnCreate() {
  DefaultTo(TextLabel, "Text");
  DefaultTo(Placeholder, "Placeholder");
  if (TextLabel) {
    TextStyle oneLine = TextLabel->Style();
    oneLine.Align = Alignment::Left;
    oneLine.Wrap = oneLine.Ellipsis = false;
    TextLabel->SetStyle(oneLine);
    ClipMask::Ensure(*TextLabel->GetSceneObject());
  }
  ShowText();
}

void TextInput::OnDisable() {
  Selectable::OnDisable();
  // An edit still open here ends without OnEndEdit.
  if (std::exchange(editing_, false)) ShowText();
}

void TextInput::Type(std::string_view typed) {
  std::u32string characters = DecodeUtf8(typed);
  // Control characters such as tabs and line breaks are dropped, which keeps the text on one line.
  std::erase_if(characters, [](char32_t code) { return code < U' '; });
  if (CharacterLimit > 0) {
    const std::size_t limit = static_cast<std::size_t>(CharacterLimit);
    // With a limit of 10 and 8 characters present, two more fit. Text set by code may exceed the
    // limit; the inner minimum then leaves room for none instead of wrapping below zero.
    characters = characters.substr(0, limit - std::min(limit, CharacterCount(text_)));
  }
  Splice(caret_, 0, characters);
}

void TextInput::HandleKey(std::string_view key) {
  const auto is = [key](std::string_view name) { return EqualsIgnoringCase(key, name); };
  if (is("Backspace") && caret_ > 0) Splice(caret_ - 1, 1, {});
  if (is("Delete")) Splice(caret_, 1, {});
  if (is("Left") && caret_ > 0) MoveCaret(caret_ - 1);
  if (is("Right")) MoveCaret(caret_ + 1);
  if (is("Home")) MoveCaret(0);
  if (is("End")) MoveCaret(text_.size());
  if (is("Escape")) SetText(textBeforeEdit_);
  // Losing the selection ends the edit through OnDeselect. Escape has restored the text by then,
  // so OnEndEdit reports the restored one.
  if (is("Escape") || is("Return") || is("Keypad Enter")) EventSystem::Get().SetSelected(nullptr);
}

void TextInput::Splice(std::size_t first, std::size_t count, std::u32string_view replacement) {
  // The caret is set first because SetText clamps and shows it. Deleting at the end of the text
  // changes nothing, as replace cuts the count to what is there.
  caret_ = first + replacement.size();
  SetText(EncodeUtf8(DecodeUtf8(text_).replace(first, count, replacement)));
}

void TextInput::MoveCaret(std::size_t index) {
  caret_ = std::min(index, CharacterCount(text_));
  ShowText();
}

void TextInput::EndEdit() {
  // The flag is cleared before the listeners run, so OnEndEdit is raised once per edit.
  if (!std::exchange(editing_, false)) return;
  ShowText();
  OnEndEdit.Invoke(std::string(text_));
}

void TextInput::ShowText() const {
  if (Placeholder) Placeholder->Owner().SetActive(text_.empty());
  if (!TextLabel) return;
  // While editing, tags are shown as written, so that the caret's index counts the same characters
  // as the label shows.
  TextLabel->SetTagsEnabled(tags_ && !editing_);
  TextLabel->SetText(text_);
  TextLabel->SetCaret(editing_ ? std::optional(caret_) : std::nullopt);
}

}  // namespace pulselane
