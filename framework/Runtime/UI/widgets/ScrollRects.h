#pragma once

#include <functional>

#include "engine/ui/controls/ScrollView.h"

namespace pulselane {

/// A scroll view that asks for another page when a drag ends with the content pulled far past one of its ends.
class RefreshScrollRect : public ScrollView {
 public:
  static void Describe(TypeBuilder<RefreshScrollRect>& type);

  void OnEndDrag(const PointerEvent& event) override;

  /// For a normalized position below 0 and above 1. Either may be empty.
  std::function<void()> PageUp;
  std::function<void()> PageDown;
  /// How far is far enough: the overshoot of the normalized position, times the content's height. Kept on purpose: it
  /// is the magnitude of the threshold `f` of -300, below which a pull up arms and above the height minus which a pull
  /// down does, so that a template states it as a distance.
  float PullThreshold = 300;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  enum class Page { None, Up, Down };

  void Arm(Vector2 position);

  Page armed_ = Page::None;
  Subscription moved_;
};

/// A scroll view inside another, which passes its drags on so that both move.
class SynergeticScrollRect : public ScrollView {
 public:
  static void Describe(TypeBuilder<SynergeticScrollRect>& type);

  void SetFatherScrollRect(Handle<ScrollView> outer) { fatherScrollRect_ = std::move(outer); }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

 private:
  Handle<ScrollView> fatherScrollRect_;
};

}  // namespace pulselane
