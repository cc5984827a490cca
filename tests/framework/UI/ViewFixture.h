#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "tests/support/Ui.h"

namespace pulselane {

/// A UI test with a running UI manager.
class ViewFixture : public testing::Test {
 protected:
  ViewFixture() {
    CreateCanvas();
    Ui().Init();
    app.StepSeconds(0.5);  // custom buttons take their first moments for the end of a double click
  }

  static UIManager& Ui() { return UIManager::Ins(); }

  /// Steps until the result is done, and one frame more for the layout.
  template <class Result>
  auto Finish(const std::shared_ptr<Result>& result) {
    EXPECT_TRUE(app.StepUntil([&] { return result->IsDone(); }));
    app.Step();
    return result->Result();
  }

  template <class T>
  std::shared_ptr<T> Open(std::shared_ptr<ViewModel> viewModel = nullptr) {
    Ui().CheckType(TypeOf<T>());
    return std::static_pointer_cast<T>(Finish(Ui().OpenAsync<T>(std::move(viewModel))));
  }

  /// The texts on show below an object, in drawing order.
  static std::vector<std::string> TextsIn(const Handle<SceneObject>& object) {
    std::vector<std::string> texts;
    for (const auto& label : object->GetComponentsInChildren<TextGraphic>()) texts.push_back(label->Text());
    return texts;
  }

  HeadlessApp app;
};

}  // namespace pulselane
