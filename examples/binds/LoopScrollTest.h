#pragma once

#include <memory>
#include <string>

#include "base/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/scroll/LoopScrollList.h"
#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

/// One item of the long list.
struct Item_TestVM : ViewModel {
  explicit Item_TestVM(std::string name) : content(std::move(name)) {}

  ObservableProperty<std::string> content;
};

/// The view on one cell. It is given another model each time the list reuses the cell.
class Item_Test : public View {
 public:
  static void Describe(TypeBuilder<Item_Test>& type) {
    type.Base<View>()
        .Field("text", &Item_Test::text, TransformPath("Text"))
        .Field("button", &Item_Test::button, TransformPath(""));
  }

  Handle<Label> text;
  Handle<Button> button;

 private:
  void OnVmChange() override {
    auto& vm = Vm<Item_TestVM>();
    Binding.Bind(text, vm.content);
    Binding.BindCommand(button, [&vm] { Debug::Log(vm.content.Value()); });
  }
};

/// The numbers from 0 up to `count` - 1.
struct LoopVM : ViewModel {
  explicit LoopVM(int count) {
    for (int i = 0; i < count; ++i) items.Add(std::make_shared<Item_TestVM>(std::to_string(i)));
  }

  ObservableList<std::shared_ptr<Item_TestVM>> items;
};

/// Binds the items to a recycling list, which has cells and views only for those in sight.
class LoopView : public View {
 public:
  static void Describe(TypeBuilder<LoopView>& type) {
    type.Base<View>().Field("loopVerticalScrollList", &LoopView::loopVerticalScrollList, TransformPath(""));
  }

  Handle<LoopScrollList> loopVerticalScrollList;

 private:
  void OnVmChange() override { Binding.BindViewList<Item_Test>(Vm<LoopVM>().items, loopVerticalScrollList); }
};

/// Shows a hundred items through a handful of cells.
class LoopScrollTest : public Behaviour {
 public:
  static void Describe(TypeBuilder<LoopScrollTest>& type) {
    type.Base<Behaviour>().Field("go", &LoopScrollTest::go).Field("count", &LoopScrollTest::count);
  }

  /// Carries the scroll list.
  Handle<SceneObject> go;
  int count = 100;

 private:
  void Start() override {
    const auto view = std::make_shared<LoopView>();
    view->SetGameObject(go);
    view->SetVm(std::make_shared<LoopVM>(count));
  }
};

}  // namespace pulselane
