#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/graphics/TextLayout.h"
#include "engine/ui/layout/Layout.h"

namespace pulselane {

/// Shows a UTF-8 text: all that Label and RichLabel are. The text is arranged only when it is needed after a change.
class TextGraphic : public Graphic, public Measurable {
 public:
  static void Describe(TypeBuilder<TextGraphic>& type);

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);

  const TextStyle& Style() const { return style_; }
  void SetStyle(const TextStyle& style);
  float FontSize() const { return style_.FontSize; }
  void SetFontSize(float size) { SetStyleMember(&TextStyle::FontSize, size); }
  void SetTagsEnabled(bool enabled) { SetStyleMember(&TextStyle::Tags, enabled); }

  /// The text as it stands in the present rectangle.
  const TextLayout& Arranged() const;
  float PreferredSize(Axis axis) const override;

  /// Shows a caret before a character of a one-line, left-aligned text, and scrolls the text to keep it in view.
  void SetCaret(std::optional<std::size_t> index);
  /// The caret position that is closest to a point of the screen.
  std::size_t CaretAt(Vector2 screenPoint) const;

  /// Clear for no shadow.
  Color ShadowColor = Color::Clear();
  Vector2 ShadowOffset{0, -4};

 protected:
  explicit TextGraphic(bool tags) { style_.Tags = tags; }

  void OnEnable() override { Layout::ContentChanged(*this); }
  void Paint(Painter& painter, const Rect& rect) const override;

 private:
  template <class T>
  void SetStyleMember(T TextStyle::*member, T value) {
    TextStyle style = style_;
    style.*member = value;
    SetStyle(style);
  }
  void Changed();
  const TextLayout& ArrangedFor(Vector2 box) const;

  std::string text_;
  TextStyle style_;
  std::optional<std::size_t> caret_;
  float scroll_ = 0;
  double caretMovedAt_ = 0;
  mutable TextLayout layout_;
  mutable std::optional<Vector2> arrangedFor_;
};

/// A text that is shown as written.
class Label : public TextGraphic {
 public:
  Label() : TextGraphic(false) {}
};

/// A text whose style tags are obeyed, unless they are switched off.
class RichLabel : public TextGraphic {
 public:
  RichLabel() : TextGraphic(true) {}
};

}  // namespace pulselane
