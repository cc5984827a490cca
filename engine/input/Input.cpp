/*
 * Events collect in the fed members, and a callback in the application's input phase moves them to
 * the members that readers see, which then stay unchanged for the frame. Keys, text and wheel move
 * over whole, while pointer events can be held back for later frames.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

#include "base/Global.h"
#include "base/text/Strings.h"
#include "engine/host/Application.h"

namespace pulselane {

Input::Input() : frame_(Application::Get().Subscribe(FramePhase::Input, [this] { BeginFrame(); })) {}

Input& Input::Get() { return Global<Input>::Get(); }

bool Input::KeyPressed(std::string_view key) const {
  return std::ranges::any_of(pressedKeys_, [key](const std::string& other) { return EqualsIgnoringCase(key, other); });
}

void Input::FeedPointer(Vector2 position, bool down, int id) { fedPointers_.push_back({id, position, down}); }

void Input::FeedKeyStroke(std::string_view key) {
  fedKeys_.emplace_back(key);
  fedTyping_.push_back({.Key = std::string(key)});
}

void Input::FeedText(std::string_view text) {
  fedText_ += text;
  fedTyping_.push_back({.Text = std::string(text)});
}

void Input::BeginFrame() {
  ApplyPointerEvents();
  pressedKeys_.swap(fedKeys_);
  fedKeys_.clear();
  wheel_ = std::exchange(fedWheel_, {});
  typedText_.swap(fedText_);
  fedText_.clear();
  typing_.swap(fedTyping_);
  fedTyping_.clear();
}

void Input::ApplyPointerEvents() {
  // A finger that came up has been shown as released for one frame and goes now; the primary
  // pointer stays, since PrimaryPointer() returns the front element.
  std::erase_if(pointers_, [](const Pointer& pointer) { return pointer.Id != kPrimaryPointer && !pointer.Held; });
  for (Pointer& pointer : pointers_) pointer.Pressed = pointer.Released = false;

  std::size_t waiting = 0;
  for (const PointerEvent& event : fedPointers_) {
    Pointer& pointer = PointerWithId(event.Id);
    // Down, up and down again fed together take three frames: the flag set by the first makes the
    // later two wait, in order, at the front of the list.
    if (pointer.Pressed || pointer.Released) {
      fedPointers_[waiting++] = event;
      continue;
    }
    pointer.Position = event.Position;
    pointer.Pressed = event.Down && !pointer.Held;
    pointer.Released = !event.Down && pointer.Held;
    pointer.Held = event.Down;
    pointer.Presses += pointer.Pressed;
  }
  fedPointers_.resize(waiting);
}

Pointer& Input::PointerWithId(int id) {
  const auto found = std::ranges::find(pointers_, id, &Pointer::Id);
  return found != pointers_.end() ? *found : pointers_.emplace_back(Pointer{.Id = id});
}

}  // namespace pulselane
