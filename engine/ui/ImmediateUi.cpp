/*
 * Lets subscribers declare labels, boxes and buttons anew each frame. In the ImmediateUi phase
 * Begin empties the item list, updates the press position and calls the subscribers, whose
 * controls add items; Draw paints these when the renderer collects the overlay. Colour and font
 * size are shared by all controls and apply to those added after them, until the subscriber
 * returns.
 */
#include "engine/ui/ImmediateUi.h"

#include <vector>

#include "base/Debug.h"
#include "base/Global.h"
#include "engine/host/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/graphics/Painter.h"
#include "engine/ui/graphics/TextLayout.h"

namespace pulselane::ImmediateUi {
namespace {

constexpr float kDefaultFontSize = 16;
constexpr Color kButtonColor{0.2f, 0.2f, 0.25f, 0.9f};
constexpr Color kPressedButtonColor{0.35f, 0.35f, 0.45f, 0.9f};

/// What the latest pass asked for, kept for whenever the frame is drawn.
class Pass {
 public:
  Pass()
      : clearing_(Application::Get().Subscribe(FramePhase::ImmediateUi, [this] { Begin(); })),
        drawing_(Renderer::Get().CollectOverlay.Add([this](DrawList& list) { Draw(list); })) {}

  static Pass& Get() { return Global<Pass>::Get(); }

  void Add(const Rect& area, Color backdrop, std::string_view text, Alignment alignment) {
    // The list grows only when a pass needs more items than any before it; otherwise an old item
    // is overwritten in full.
    if (itemCount_ == items_.size()) items_.emplace_back();
    Item& item = items_[itemCount_++];
    item.Area = area;
    item.Backdrop = backdrop;
    item.Ink = Ink;
    item.Text.Arrange(text, {.FontSize = FontSize, .Align = alignment}, area.Size());
  }

  Color Ink = Color::White();
  float FontSize = kDefaultFontSize;
  std::optional<Vector2> PressPosition;
  Event<> Subscribers;

 private:
  struct Item {
    Rect Area;
    Color Backdrop;
    Color Ink;
    TextLayout Text;
  };

  void Begin() {
    itemCount_ = 0;
    ResetStyle();
    const Pointer& pointer = Input::Get().PrimaryPointer();
    if (pointer.Pressed) PressPosition = pointer.Position;
    // The position outlives the frame of the release, because Button still needs it there to
    // report the click. It is dropped in the first frame that has neither a hold nor a release.
    if (!pointer.Held && !pointer.Released) PressPosition.reset();
    Subscribers.ForEach([this](const auto& controls) {
      Debug::Guard(controls);
      // Runs even after a subscriber that failed under the guard, so its style does not leak into
      // the next one.
      ResetStyle();
    });
  }

  void ResetStyle() {
    Ink = Color::White();
    FontSize = kDefaultFontSize;
  }

  void Draw(DrawList& list) const {
    Painter painter(list, {}, Color::White());
    for (const Item& item : std::span(items_).first(itemCount_)) {
      if (item.Backdrop.a > 0) painter.AddRect(item.Area, item.Backdrop);
      item.Text.Paint(painter, item.Area, 1, item.Ink);
    }
  }

  std::vector<Item> items_;  // those beyond the count keep their memory for later passes
  std::size_t itemCount_ = 0;
  Subscription clearing_;
  Subscription drawing_;
};

Rect OnScreen(const Rect& fromTop) {
  // Callers measure y down from the top, while the screen's y runs up. On a screen 1080 high, a
  // rectangle at 10 with height 30 gets its lower edge at 1040.
  return {fromTop.x, Application::Get().ScreenSize().y - fromTop.y - fromTop.height, fromTop.width, fromTop.height};
}

}  // namespace

Subscription Subscribe(std::function<void()> controls) { return Pass::Get().Subscribers.Add(std::move(controls)); }

void SetColor(Color color) { Pass::Get().Ink = color; }

void SetFontSize(float pixels) { Pass::Get().FontSize = pixels; }

void Label(const Rect& rect, std::string_view text, Alignment alignment) {
  Pass::Get().Add(OnScreen(rect), Color::Clear(), text, alignment);
}

bool Button(const Rect& rect, std::string_view text) {
  Pass& pass = Pass::Get();
  const Rect area = OnScreen(rect);
  const Pointer& pointer = Input::Get().PrimaryPointer();
  // The press must have begun inside and the pointer must be inside now. Sliding off and letting
  // go cancels the click, and sliding on from elsewhere does not start one.
  const bool pressed = pass.PressPosition && area.Contains(*pass.PressPosition) && area.Contains(pointer.Position);
  pass.Add(area, pressed ? kPressedButtonColor : kButtonColor, text, Alignment::Center);
  return pressed && pointer.Released;
}

void Box(const Rect& rect, Color color) { Pass::Get().Add(OnScreen(rect), color, {}, Alignment::Center); }

}  // namespace pulselane::ImmediateUi
