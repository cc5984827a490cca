/*
 * Shows the chosen option on the control and builds its list anew at each opening. A click leads
 * to Open, which lays a root over the canvas, then a panel, then a row for each option. A click on
 * a row closes the list and passes its index to SetValue, which refreshes the control and raises
 * the event. The handle to the root doubles as the open state, and the click subscriptions live as
 * long as the list. Changing the options closes it.
 */
#include "engine/ui/controls/Dropdown.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/render/pictures/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace pulselane {
namespace {

constexpr std::size_t kMostRowsInView = 6;
constexpr float kGap = 8;
constexpr float kTextMargin = 28;
constexpr float kCornerRadius = 16;

// The end is exclusive. InsertOption passes one more than the number of options, so that an index
// equal to that number appends.
std::size_t CheckedIndex(int index, std::size_t end) {
  if (index < 0 || static_cast<std::size_t>(index) >= end) {
    throw ArgumentOutOfRangeError(fmt::format("The dropdown has no place {} for an option.", index));
  }
  return static_cast<std::size_t>(index);
}

void AddRoundedImage(const RectTransform& rect, Color color) {
  const auto image = rect.Owner().AddComponent<Image>();
  image->SetColor(color);
  image->CornerRadius = kCornerRadius;
}

}  // namespace

void DropdownOption::Describe(TypeBuilder<DropdownOption>& type) {
  type.Field("Text", &DropdownOption::Text).Field("Picture", &DropdownOption::Picture);
}

void Dropdown::Describe(TypeBuilder<Dropdown>& type) {
  type.Base<Selectable>()
      .Property("Options", &Dropdown::Options, &Dropdown::SetOptions)
      .Property("Value", &Dropdown::Value, &Dropdown::SetValue)
      .Field("Caption", &Dropdown::Caption)
      .Field("Picture", &Dropdown::Picture)
      .Field("ListColor", &Dropdown::ListColor)
      .Field("ChosenColor", &Dropdown::ChosenColor);
}

int Dropdown::Value() const {
  // A stored 5 among three options reads as 2. Without options the stored index is returned
  // untouched.
  return options_.empty() ? value_ : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
}

// The index is kept as given, because it may arrive before the options do.
void Dropdown::SetValue(int index) {
  // The clamped values are compared, not the stored ones: with three options, going from 2 to 7
  // stores 7 but raises nothing.
  const int before = Value();
  value_ = index;
  if (Value() == before) return;
  ShowValue();
  OnValueChanged.Invoke(Value());
}

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
  options_ = std::move(options);
  OptionsChanged();
}

void Dropdown::InsertOption(int index, DropdownOption option) {
  options_.insert(options_.begin() + CheckedIndex(index, options_.size() + 1), std::move(option));
  OptionsChanged();
}

void Dropdown::ReplaceOption(int index, DropdownOption option) {
  options_[CheckedIndex(index, options_.size())] = std::move(option);
  OptionsChanged();
}

void Dropdown::RemoveOption(int index) {
  options_.erase(options_.begin() + CheckedIndex(index, options_.size()));
  OptionsChanged();
}

void Dropdown::Open() {
  const auto canvas = GetComponentInParent<Canvas>();
  // A second Open would lose the handle to the first list, and with no options there would be no
  // row to show.
  if (IsOpen() || options_.empty() || !canvas) return;

  // The list's root covers the canvas, and takes the click outside that closes it.
  list_ = CreateUiObject("DropdownList", canvas->GetTransform());
  const auto outside = list_->Owner().AddComponent<Button>();
  outside->SetTransition(Transition::None);
  clicks_.push_back(outside->OnClick.Add([this] { Close(); }));

  const auto panel = CreatePanel();
  const auto content = CreateUiObject("Content", panel);
  // Anchored to the top edge with its pivot there, the content grows downwards as the fitter sets
  // its height.
  SetAnchorSpan(*content, Axis::Vertical, 1, 1);
  content->SetPivot({0.5f, 1});
  content->Owner().AddComponent<VerticalLayout>()->Stretch = true;
  content->Owner().AddComponent<ContentSizeFitter>()->Vertical = true;
  for (int index = 0; index < static_cast<int>(options_.size()); ++index) CreateRow(index, content);

  const auto scrollView = panel->Owner().AddComponent<ScrollView>();
  scrollView->Movement = ScrollArea::MovementType::Clamped;
  // The content has no height until the layout has run, and the scroll position below depends on
  // it.
  Layout::Update();
  // Position 1 is the top. The second of five options gives 1 - 1 / 4 = 0.75.
  scrollView->SetVerticalNormalizedPosition(1 - Clamp01(Value() / (options_.size() - 1.f)));
}

void Dropdown::Close() {
  clicks_.clear();
  // The handle is emptied before the list is destroyed, so IsOpen is already false by then and a
  // repeated Close does nothing.
  if (const auto list = std::exchange(list_, nullptr)) Destroy(list->GetSceneObject());
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (AcceptsInput()) Open();
}

void Dropdown::OnCreate() {
  DefaultTo(Caption, "Caption");
  DefaultTo(Picture, "Picture");
  ShowValue();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list hangs from the canvas, not from this control, so it would otherwise stay on the
  // screen.
  Close();
}

void Dropdown::OptionsChanged() {
  // Open rows hold indices into the old options. The event is not raised here, even if the change
  // makes Value give another index.
  Close();
  ShowValue();
}

void Dropdown::ShowValue() const {
  // Without options a blank one stands in, which empties the caption and switches the picture off.
  const DropdownOption chosen = options_.empty() ? DropdownOption() : options_[Value()];
  if (Caption) Caption->SetText(chosen.Text);
  if (Picture) {
    Picture->SetSprite(chosen.Picture);
    Picture->SetEnabled(chosen.Picture != nullptr);
  }
}

// The panel hangs below the control, or stands above it where there is no room below.
Handle<RectTransform> Dropdown::CreatePanel() const {
  // The control may lie under other transforms than the list, so its rectangle goes through screen
  // space into the list's own.
  const Rect control = ToScreen(*list_).Inverse()(ScreenRect(RectOf(*this)));
  const float height = RectOf(*this).GetRect().height * static_cast<float>(std::min(options_.size(), kMostRowsInView));
  const bool fitsBelow = control.y - kGap - height >= list_->GetRect().y;
  // For a control 80 high at y 100 with ten options, the panel is 480 high and its bottom lies at
  // -388. If that is below the canvas, it starts at 188 instead.
  const float bottom = fitsBelow ? control.y - kGap - height : control.Max().y + kGap;

  const auto panel = CreateUiObject("Panel", list_);
  panel->SetSize({control.width, height});
  panel->SetAnchoredPosition({control.Center().x, bottom + height / 2});
  AddRoundedImage(*panel, ListColor);
  return panel;
}

void Dropdown::CreateRow(int index, const Handle<RectTransform>& content) {
  const DropdownOption& option = options_[index];
  const float height = RectOf(*this).GetRect().height;
  const auto row = CreateUiObject(option.Text, content);
  SetLength(*row, Axis::Vertical, height);
  if (index == Value()) AddRoundedImage(*row, ChosenColor);
  clicks_.push_back(row->Owner().AddComponent<Button>()->OnClick.Add([this, index] {
    // The list closes first, so a listener of OnValueChanged finds the dropdown already closed and
    // may change the options.
    Close();
    SetValue(index);
  }));

  if (option.Picture) {
    const auto icon = CreateUiObject("Picture", row);
    // Anchored to the left edge, the icon is a square inside the row: a row 80 high gives it 8 to
    // 72 across, 64 each way.
    SetAnchorSpan(*icon, Axis::Horizontal, 0, 0);
    icon->SetOffsetMin({kGap, kGap});
    icon->SetOffsetMax({height - kGap, -kGap});
    const auto image = icon->Owner().AddComponent<Image>();
    image->SetSprite(option.Picture);
    image->PreserveAspect = true;
  }

  const auto caption = CreateUiObject("Caption", row);
  caption->SetOffsetMin({option.Picture ? height : kTextMargin, 0});
  caption->SetOffsetMax({-kTextMargin, 0});
  // The rows take over the look of the caption, but are held to one line and cut short with an
  // ellipsis.
  TextStyle style = Caption ? Caption->Style() : TextStyle();
  style.Align = Alignment::Left;
  style.Wrap = false;
  style.Ellipsis = true;
  const auto label = caption->Owner().AddComponent<Label>();
  label->SetStyle(style);
  label->SetText(option.Text);
  if (Caption) label->SetColor(Caption->GetColor());
}

}  // namespace pulselane
