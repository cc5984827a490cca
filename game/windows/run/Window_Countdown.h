#pragma once

#include <functional>

#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

class GameCtrl;
class RichLabel;

/// Three seconds, and what happens after them.
class Window_CountdownVM : public ViewModel {
 public:
  /// `action` may be empty.
  explicit Window_CountdownVM(std::function<void()> action) : Action(std::move(action)) {}

  ObservableProperty<float> CountDown{3.0f};
  const std::function<void()> Action;
};

/// Counts down before a paused run goes on. Closing it early drops its action.
class Window_Countdown : public View {
 public:
  static void Describe(TypeBuilder<Window_Countdown>& type);

  /// Opens a countdown that resumes the run.
  static void ResumeRun(std::shared_ptr<GameCtrl> run);

  Handle<RichLabel> CountdownText;

 private:
  void Update() override;
  void OnVmChange() override;

  float stepLeft_ = 1;
};

}  // namespace pulselane
