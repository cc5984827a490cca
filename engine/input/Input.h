#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "base/math/Math.h"

namespace pulselane {

/// The mouse or one finger, as it stands in the current frame. A frame never holds both a press and a release.
struct Pointer {
  int Id = 0;
  Vector2 Position;       ///< Screen pixels, origin bottom left.
  bool Held = false;      ///< Down, from the frame of the press to the frame before the release.
  bool Pressed = false;   ///< Went down in this frame.
  bool Released = false;  ///< Came up in this frame.
  int Presses = 0;        ///< Counts up, so that a reader that skips frames can tell one press from the next.
};

/// One key stroke, or the text that typing made; the other is empty.
struct Typed {
  std::string Key;
  std::string Text;
};

/// What the player does in the current frame. The host, or a test in its place, feeds events at any time; they take
/// effect at the start of the next frame. Main thread only.
class Input {
 public:
  /// The id of the mouse, and of the first finger.
  static constexpr int kPrimaryPointer = 0;

  Input();
  static Input& Get();

  const Pointer& PrimaryPointer() const { return pointers_.front(); }
  /// The primary pointer, then every other finger that is down or has just come up.
  std::span<const Pointer> Pointers() const { return pointers_; }
  /// Notches turned in this frame: y is positive away from the player, x to the right.
  Vector2 Wheel() const { return wheel_; }

  /// Keys go by SDL's names ("A", "Return", "Left Shift", "`"), in any letter case. Auto-repeat counts as a press.
  bool KeyPressed(std::string_view key) const;
  /// This frame's presses, in order.
  std::span<const std::string> PressedKeys() const { return pressedKeys_; }
  /// The UTF-8 text typed in this frame.
  const std::string& TypedText() const { return typedText_; }
  /// This frame's key strokes and text in the order in which they came, for an editor: a quick typist's Return and
  /// the next letter can share a frame.
  std::span<const Typed> Typing() const { return typing_; }

  /// A pointer goes down or up at most once a frame. Whatever it does after that waits for the next frame, so even
  /// the quickest tap is seen as a press and then a release.
  void FeedPointer(Vector2 position, bool down, int id = kPrimaryPointer);
  void FeedWheel(Vector2 notches) { fedWheel_ += notches; }
  void FeedKeyStroke(std::string_view key);
  void FeedText(std::string_view text);

 private:
  struct PointerEvent {
    int Id;
    Vector2 Position;
    bool Down;
  };

  void BeginFrame();
  void ApplyPointerEvents();
  Pointer& PointerWithId(int id);

  std::vector<Pointer> pointers_{1};
  Vector2 wheel_;
  std::vector<std::string> pressedKeys_;
  std::string typedText_;
  std::vector<Typed> typing_;

  std::vector<PointerEvent> fedPointers_;
  Vector2 fedWheel_;
  std::vector<std::string> fedKeys_;
  std::string fedText_;
  std::vector<Typed> fedTyping_;

  Subscription frame_;
};

}  // namespace pulselane
