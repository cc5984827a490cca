#pragma once

#include <functional>
#include <string>

#include "base/async/Task.h"
#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

class RectTransform;
class RichLabel;

/// The window of a `Toast`. Kept on purpose: toasts that are up at the same time stand one above the other, the first
/// at the bottom, and move down as those below them go, since one would otherwise hide the other's message.
class ToastView : public View {
 public:
  static void Describe(TypeBuilder<ToastView>& type);

  UILevel GetUILevel() const override { return UILevel::Toast; }
  bool IsSingle() const override { return false; }

  Handle<RichLabel> Text;
  /// The part that shows; the rest of the view is see-through.
  Handle<RectTransform> Panel;

 protected:
  void Start() override;
  void Update() override { StandAboveEarlierToasts(); }
  void OnShow() override { StandAboveEarlierToasts(); }
  void OnVmChange() override {}

 private:
  void StandAboveEarlierToasts() const;
};

/// A short text that removes itself. Always owned by a `shared_ptr`.
class Toast : public Object {
 public:
  /// Kept on purpose: the one default of both `Show` and the constructor.
  static constexpr float kDefaultFontSize = 36;

  /// Completes once the toast is on screen. `callback` runs when it goes, after `duration` seconds of game time.
  static Task<std::shared_ptr<Toast>> Show(std::string text, float fontSize = kDefaultFontSize, float duration = 2,
                                           std::function<void()> callback = {});

  Toast(std::shared_ptr<ToastView> view, std::string text, float fontSize = kDefaultFontSize, float duration = 3,
        std::function<void()> callback = {}, bool autoHide = true);

  float Duration() const { return duration_; }
  const std::string& Text() const { return text_; }
  /// Kept on purpose: named so, as `View` names the class.
  const std::shared_ptr<ToastView>& GetView() const { return view_; }

  void Show();
  /// Dismisses the toast now. Only the first dismissal counts, and its callback's failure is dropped.
  void Cancel();

 private:
  std::shared_ptr<ToastView> view_;
  std::string text_;
  float fontSize_;
  float duration_;
  std::function<void()> callback_;
  bool autoHide_;
};

}  // namespace pulselane
