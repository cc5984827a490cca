#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

/// One dish of a list.
class ItemViewModel : public ViewModel {
 public:
  using ClickCallback = std::function<void(const std::shared_ptr<ItemViewModel>&)>;

  ItemViewModel() = default;
  ItemViewModel(bool last, std::string path, ClickCallback clickCb)
      : Path(std::move(path)), Last(last), itemClickCb_(std::move(clickCb)) {}

  void OnItemClick() {
    Selected.SetValue(true);
    if (itemClickCb_) itemClickCb_(SharedFrom(this));
  }
  void OnItemDeselected() { Selected.SetValue(false); }
  void SetPath(std::string path) { Path.SetValue(std::move(path)); }
  void SetLast(bool last) { Last.SetValue(last); }

  // Plain accessors of the four values, for code that does not listen.
  const std::string& _path() const { return Path.Value(); }
  void Set_path(std::string path) { Path.SetValue(std::move(path)); }
  bool _last() const { return Last.Value(); }
  void Set_last(bool last) { Last.SetValue(last); }
  int _index() const { return Index.Value(); }
  void Set_index(int index) { Index.SetValue(index); }
  bool _selected() const { return Selected.Value(); }
  void Set_selected(bool selected) { Selected.SetValue(selected); }

  /// The dish's name, which is also the key of its picture.
  ObservableProperty<std::string> Path;
  ObservableProperty<bool> Last;
  ObservableProperty<int> Index;
  ObservableProperty<bool> Selected;

 private:
  ClickCallback itemClickCb_;
};

/// A row with a picture and a name, a mark while it is selected, and a line below it unless it is the last.
class ItemView : public View {
 public:
  static void Describe(TypeBuilder<ItemView>& type) {
    type.Base<View>()
        .Attribute(UIAttribute("item"))
        .Field("itemImg", &ItemView::itemImg, TransformPath("img_item"))
        .Field("nameTxt", &ItemView::nameTxt, TransformPath("txt_desc"))
        .Field("selfBtn", &ItemView::selfBtn, TransformPath(""));
  }

  Handle<Image> itemImg;
  Handle<Label> nameTxt;
  Handle<Button> selfBtn;

 private:
  Handle<SceneObject> BreakLine() const { return Go()->Find("go_breakLine"); }
  Handle<SceneObject> Selected() const { return Go()->Find("go_selected"); }

  void OnVmChange() override {
    auto& vm = Vm<ItemViewModel>();
    // The same text is a key to an image and a caption to a label.
    Binding.Bind(itemImg, vm.Path);
    Binding.Bind(nameTxt, vm.Path);
    Binding.BindData(vm.Last, [this](bool last) { BreakLine()->SetActive(!last); });
    Binding.BindData(vm.Selected, [this](bool selected) { Selected()->SetActive(selected); });
    Binding.BindCommand(selfBtn, [&vm] { vm.OnItemClick(); });
  }
};

}  // namespace pulselane
