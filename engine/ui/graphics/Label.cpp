/*
 * Keeps a text and its style, arranges it lazily and paints it with an optional shadow and caret.
 * Changes to either drop the arrangement and notify the layout controllers on the same object.
 * Measuring, caret queries and painting share one cached arrangement, which is redone when the
 * requested box differs from the last one. SetCaret chooses the scroll offset that Paint subtracts
 * and CaretAt adds back.
 */
#include "engine/ui/graphics/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/reflection/TypeBuilder.h"
#include "engine/host/Clock.h"

namespace pulselane {
namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();
constexpr float kCaretWidth = 4;
constexpr double kCaretBlinkSeconds = 1;

}  // namespace

void TextGraphic::Describe(TypeBuilder<TextGraphic>& type) {
  // Routes each style member through SetStyleMember, so that a change by reflection also discards
  // the arrangement.
  const auto styleMember = [&type]<class T>(std::string name, T TextStyle::*member) {
    type.Property(
        std::move(name), [member](const TextGraphic& label) { return label.style_.*member; },
        [member](TextGraphic& label, T value) { label.SetStyleMember(member, value); });
  };
  type.Base<Graphic>()
      .Property("Text", &TextGraphic::Text, &TextGraphic::SetText)
      .Field("ShadowColor", &TextGraphic::ShadowColor)
      .Field("ShadowOffset", &TextGraphic::ShadowOffset);
  styleMember("FontSize", &TextStyle::FontSize);
  styleMember("Bold", &TextStyle::Bold);
  styleMember("Align", &TextStyle::Align);
  styleMember("LineSpacing", &TextStyle::LineSpacing);
  styleMember("Wrap", &TextStyle::Wrap);
  styleMember("Ellipsis", &TextStyle::Ellipsis);
  styleMember("Tags", &TextStyle::Tags);
}

void TextGraphic::SetText(std::string_view text) {
  if (text == text_) return;
  text_ = text;
  Changed();
}

void TextGraphic::SetStyle(const TextStyle& style) {
  style_ = style;
  Changed();
}

void TextGraphic::Changed() {
  arrangedFor_.reset();
  // An inactive text need not report, since OnEnable does so later.
  if (IsActiveAndEnabled()) Layout::ContentChanged(*this);
}

const TextLayout& TextGraphic::Arranged() const { return ArrangedFor(RectOf(*this).GetRect().Size()); }

const TextLayout& TextGraphic::ArrangedFor(Vector2 box) const {
  // An empty arrangedFor_ differs from every box, so a reset forces a new arrangement.
  if (arrangedFor_ != box) layout_.Arrange(text_, style_, box);
  arrangedFor_ = box;
  return layout_;
}

float TextGraphic::PreferredSize(Axis axis) const {
  // Wrapping makes the height depend on the width, so the height is measured at the present width.
  // The unlimited height keeps an ellipsis from dropping lines.
  const float width = axis == Axis::Horizontal ? kUnlimited : RectOf(*this).GetRect().width;
  return Along(ArrangedFor({width, kUnlimited}).Size(), axis);
}

void TextGraphic::SetCaret(std::optional<std::size_t> index) {
  caret_ = index;
  if (!index) {
    scroll_ = 0;
    return;
  }
  // Restarts the blinking, so that a caret that has just moved is visible.
  caretMovedAt_ = Clock::RealTime();
  const float room = std::max(RectOf(*this).GetRect().width - kCaretWidth, 0.f);
  const float caret = Arranged().CaretOffset(*index);
  const float end = Arranged().CaretOffset(text_.size());
  // Scrolls no further than needed. With a room of 100, a caret at 130 and an end at 150, a scroll
  // of 0 becomes 30. A text shorter than the room ends up at 0.
  scroll_ = std::max(0.f, std::min(std::clamp(scroll_, caret - room, caret), end - room));
}

std::size_t TextGraphic::CaretAt(Vector2 screenPoint) const {
  const RectTransform& rect = RectOf(*this);
  return Arranged().NearestCaret(FromScreen(rect, screenPoint).x - rect.GetRect().x + scroll_);
}

void TextGraphic::Paint(Painter& painter, const Rect& rect) const {
  const TextLayout& layout = ArrangedFor(rect.Size());
  const Rect box = Moved(rect, {-scroll_, 0});
  const float scale = UiScale();
  // The shadow goes first, so that the text covers it, and fades with the graphic's own alpha.
  if (ShadowColor.a > 0) {
    layout.PaintSilhouette(painter, Moved(box, ShadowOffset), scale,
                           ShadowColor.WithAlpha(ShadowColor.a * GetColor().a));
  }
  layout.Paint(painter, box, scale, GetColor());

  if (caret_ && std::fmod(Clock::RealTime() - caretMovedAt_, kCaretBlinkSeconds) < kCaretBlinkSeconds / 2) {
    const float height = layout.Size().y;
    painter.AddRect({box.x + layout.CaretOffset(*caret_), box.Center().y - height / 2, kCaretWidth, height},
                    GetColor());
  }
}

}  // namespace pulselane
