#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/ui/controls/Dropdown.h"
#include "examples/binds/ItemView.h"

namespace pulselane {

/// An order of dishes that can be edited. It knows nothing of the views that follow it.
class ListBindViewModel : public ViewModel {
 public:
  ListBindViewModel() {
    AddItem();
    itemsChanged_ = Items.AddListener([this](const auto& /*items*/) { OnUpdateItem(); });
  }

  void AddItem() { AddItem(CreateItem()); }
  void AddItem(std::shared_ptr<ItemViewModel> item) { Items.Add(std::move(item)); }

  std::shared_ptr<ItemViewModel> CreateItem() {
    return std::make_shared<ItemViewModel>(/*last=*/false, ChosenDish(), [this](auto& item) { OnItemClick(item); });
  }

  void DeleteSelectedItem() {
    if (selectedItem_) Items.Remove(std::exchange(selectedItem_, nullptr));
  }

  void UpdateItem() {
    if (selectedItem_) selectedItem_->SetPath(ChosenDish());
  }

  void ClearItem() { Items.Clear(); }

  /// The item has just selected itself, so a second click on it ends with nothing selected.
  void OnItemClick(const std::shared_ptr<ItemViewModel>& item) {
    if (selectedItem_) selectedItem_->OnItemDeselected();
    selectedItem_ = item == selectedItem_ ? nullptr : item;
  }

  void OnUpdateItem() {
    for (int index = 0; index < Items.Count(); ++index) Items[index]->SetLast(index == Items.Count() - 1);
  }

  ObservableList<std::shared_ptr<ItemViewModel>> Items;
  const std::vector<DropdownOption> DropdownData{{"回锅肉"}, {"水煮肉片"}, {"水煮鱼"}, {"辣子鸡丁"}, {"鱼香肉丝"}};
  ObservableProperty<int> SelectedDropDownIndex;

 private:
  const std::string& ChosenDish() const { return DropdownData.at(SelectedDropDownIndex.Value()).Text; }

  std::shared_ptr<ItemViewModel> selectedItem_;
  Subscription itemsChanged_;
};

/// Makes and destroys a row for each item, as the list changes.
class ListBindView : public View {
 public:
  static void Describe(TypeBuilder<ListBindView>& type) {
    type.Base<View>()
        .Attribute(UIAttribute("ListBind"))
        .Field("dropdown", &ListBindView::dropdown, TransformPath("Dropdown"))
        .Field("deleteBtn", &ListBindView::deleteBtn, TransformPath("btn_delete"))
        .Field("addBtn", &ListBindView::addBtn, TransformPath("btn_add"))
        .Field("clearBtn", &ListBindView::clearBtn, TransformPath("btn_clear"))
        .Field("updateBtn", &ListBindView::updateBtn, TransformPath("btn_update"))
        .Field("ItemRoot", &ListBindView::ItemRoot, TransformPath("Scroll View/Viewport/Content"));
  }

  Handle<Dropdown> dropdown;
  Handle<Button> deleteBtn;
  Handle<Button> addBtn;
  Handle<Button> clearBtn;
  Handle<Button> updateBtn;
  /// Its single child is the template of the rows.
  Handle<Transform> ItemRoot;

 private:
  void OnVmChange() override {
    auto& vm = Vm<ListBindViewModel>();
    dropdown->SetOptions(vm.DropdownData);
    Binding.RevertBind(dropdown, vm.SelectedDropDownIndex);
    Binding.BindViewList<ItemView>(vm.Items, ItemRoot);
    Binding.BindCommand(addBtn, [&vm] { vm.AddItem(); });
    Binding.BindCommand(deleteBtn, [&vm] { vm.DeleteSelectedItem(); });
    Binding.BindCommand(updateBtn, [&vm] { vm.UpdateItem(); });
    Binding.BindCommand(clearBtn, [&vm] { vm.ClearItem(); });
  }
};

/// A set menu of four dishes.
struct ListPairsBindViewModel : ViewModel {
  ObservableList<std::shared_ptr<ItemViewModel>> Items{
      std::make_shared<ItemViewModel>(/*last=*/false, "回锅肉", /*clickCb=*/nullptr),
      std::make_shared<ItemViewModel>(/*last=*/false, "辣子鸡丁", /*clickCb=*/nullptr),
      std::make_shared<ItemViewModel>(/*last=*/false, "水煮肉片", /*clickCb=*/nullptr),
      std::make_shared<ItemViewModel>(/*last=*/true, "水煮鱼", /*clickCb=*/nullptr),
  };
};

/// Pairs the items with rows that are already in its template, by position.
class ListPairsBindView : public View {
 public:
  static void Describe(TypeBuilder<ListPairsBindView>& type) {
    type.Base<View>()
        .Attribute(UIAttribute("ListPairsBind"))
        .Field("ItemRoot", &ListPairsBindView::ItemRoot, TransformPath("Scroll View/Viewport/Content"));
  }

  Handle<Transform> ItemRoot;

 private:
  void OnVmChange() override { Binding.BindIpairs<ItemView>(Vm<ListPairsBindViewModel>().Items, ItemRoot, "item[?]"); }
};

/// Shows the two ways of binding a list to item views. It makes its views by hand, without the UI manager.
class ListBind : public Behaviour {
 public:
  static void Describe(TypeBuilder<ListBind>& type) { type.Base<Behaviour>(); }

 private:
  void Start() override {
    const auto root = Scene::Get().Find("UIRoot")->GetTransform();
    const auto listObject = Resources::Load<Template>("ListBind")->Instantiate(root);
    const auto pairsObject = Resources::Load<Template>("ListPairsBind")->Instantiate(root);
    const auto listView = std::make_shared<ListBindView>();
    const auto pairsView = std::make_shared<ListPairsBindView>();
    // From here on each scene object keeps its view, and the view its model.
    listView->SetGameObject(listObject);
    listView->SetVm(std::make_shared<ListBindViewModel>());
    pairsView->SetGameObject(pairsObject);
    pairsView->SetVm(std::make_shared<ListPairsBindViewModel>());
  }
};

}  // namespace pulselane
