#pragma once

#include <functional>
#include <memory>

#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

class GameContext;
class RichLabel;

/// Three seconds, and what happens after them.
class Window_CountdownVM : public ViewModel {
 public:
  /// `action` may be empty.
  Window_CountdownVM(std::shared_ptr<GameContext> contexts, std::function<void()> action)
      : Context(std::move(contexts)), Action(std::move(action)) {}

  ObservableProperty<float> CountDown{3.0f};
  /// The run that the countdown leads back to. Held, never read: the action knows what to resume.
  const std::shared_ptr<GameContext> Context;
  const std::function<void()> Action;
};

/// Counts down before a paused run goes on. Closing it early drops its action.
class Window_Countdown : public View {
 public:
  static void Describe(TypeBuilder<Window_Countdown>& type);

  Handle<RichLabel> CountdownText;

 private:
  void Update() override;
  void OnVmChange() override;

  float stepLeft_ = 1;
};

}  // namespace pulselane
