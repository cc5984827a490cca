#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

class Image;
class RichLabel;

/// Decides when the waiting overlay may close. It starts to wait when it is made, whether or not a view shows it.
class Window_AwaitVM : public ViewModel {
 public:
  /// Finishes in the first frame in which `checkFinish` holds.
  Window_AwaitVM(std::function<bool()> checkFinish, int songId, std::string content);
  /// Finishes after `time` seconds of game time, and then runs `endCall`, which may be empty.
  Window_AwaitVM(float time, int songId, std::function<void()> endCall, std::string content);
  /// Shows what `progress` returns in each frame, and finishes once that is 1. Kept on purpose: a template, as a
  /// predicate and a source of progress take the same arguments and are told apart only by what they return.
  template <std::invocable F>
  requires std::floating_point<std::invoke_result_t<F>> Window_AwaitVM(F progress, int songId, std::string content)
      : Window_AwaitVM(std::move(content), songId) {
    Follow(std::move(progress));
  }

  std::string Content;
  ObservableProperty<bool> Finish;
  /// Only the form that follows a progress has one.
  std::optional<ObservableProperty<float>> Progress;

 private:
  Window_AwaitVM(std::string content, int songId);

  void Follow(std::function<float()> progress);
};

/// Covers the whole screen while a song is downloaded or built, and closes itself when its model has finished.
class Window_Await : public View {
 public:
  static void Describe(TypeBuilder<Window_Await>& type);

  UILevel GetUILevel() const override { return UILevel::FullScreen; }

  Handle<RichLabel> Content;
  Handle<Image> ImgProgress;

 private:
  void OnVmChange() override;
};

}  // namespace pulselane
