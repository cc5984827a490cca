#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Debug.h"
#include "base/text/Format.h"
#include "base/text/Numbers.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

/// The data behind a form. The view binds only some of it: the rest is there to try binds of your own on.
class SetupViewModel : public ViewModel {
 public:
  SetupViewModel() {
    OnClick.Add([] { Debug::Log("111"); }).Detach();
    // A property calls a new listener at once, which gives `Name` its first value.
    indexChanged_ = SelectedIndex.AddListener([this](int index) { OnDropDownChanged(index); });
  }

  void OnDropDownChanged(int index) { Name.SetValue(Datas[index].Text); }
  void OnToggleChanged(bool value) const { Debug::Log(BoolText(value)); }
  void OnInputChanged(const std::string& name) const { Debug::Log(name); }
  void OnButtonClick() const { Debug::Log(Format("按钮点击了{0}", std::hash<const void*>()(this))); }

  ObservableProperty<std::string> Name;
  ObservableProperty<std::string> Job;
  ObservableProperty<int> ATK;
  ObservableProperty<float> SuccessRage;
  ObservableProperty<bool> Visible;
  ObservableProperty<std::string> Path{"回锅肉"};
  ObservableProperty<float> Process{0.5f};
  ObservableProperty<int> SelectedIndex{1};
  ObservableList<DropdownOption> Datas{{"First"}, {"Second"}, {"Third"}};
  Event<> OnClick;

 private:
  Subscription indexChanged_;
};

/// A form with one bind of each kind. `Bind` goes from the model to a component, and `RevertBind` the other way.
class SetupView : public View {
 public:
  static void Describe(TypeBuilder<SetupView>& type) {
    type.Base<View>()
        .Field("nameMessageText", &SetupView::nameMessageText, TransformPath("name"))
        .Field("mulBindText", &SetupView::mulBindText, TransformPath("mulBind"))
        .Field("atkInputField", &SetupView::atkInputField, TransformPath("InputField"))
        .Field("joinToggle", &SetupView::joinToggle, TransformPath("Toggle"))
        .Field("joinInButton", &SetupView::joinInButton, TransformPath("Button"))
        .Field("img", &SetupView::img, TransformPath("Image"))
        .Field("slider", &SetupView::slider, TransformPath("Slider"));
  }

  Handle<Label> nameMessageText;
  Handle<Label> mulBindText;
  Handle<InputField> atkInputField;
  Handle<Toggle> joinToggle;
  Handle<Button> joinInButton;
  Handle<Image> img;
  Handle<Slider> slider;

 private:
  void OnVmChange() override {
    auto& vm = Vm<SetupViewModel>();
    Binding.Bind(nameMessageText, vm.Visible);  // A flag shows as the object's active state.
    Binding.Bind(nameMessageText, vm.Process, [](float process) { return Format("进度为:{0}", process); });
    Binding.Bind(
        mulBindText, vm.Name, vm.ATK,
        [](const std::string& name, int atk) { return Format("name = {0} atk = {1}", name, atk); },
        [this](const std::string& text) { mulBindText->SetText("111" + text); });
    Binding.BindCommand(joinInButton, [&vm] { vm.OnClick.Invoke(); });
    Binding.RevertBind(slider, vm.Process);
    Binding.Bind(img, vm.Path);
    Binding.BindData(vm.Visible, [&vm](bool visible) { vm.OnToggleChanged(visible); });
    Binding.RevertBind(joinToggle, vm.Visible);
    Binding.RevertBind(atkInputField, vm.ATK,
                       [&vm](const std::string& text) { return TryParseNumber<int>(text).value_or(vm.ATK.Value()); });
    clicked_ = vm.OnClick.Add([] { Debug::Log("222"); });
  }

  Subscription clicked_;
};

/// Puts a view and its model on a form that is already in the scene.
class SimpleBind : public Behaviour {
 public:
  static void Describe(TypeBuilder<SimpleBind>& type) { type.Base<Behaviour>().Field("view", &SimpleBind::view); }

  Handle<SceneObject> view;

 private:
  void Start() override {
    const auto viewModel = std::make_shared<SetupViewModel>();
    // Kept on purpose: the two values are written, not their properties replaced, as a member cannot be; nothing
    // listens to either yet, so the form starts the same.
    viewModel->Visible.SetValue(true);
    viewModel->Name.SetValue("JJ");

    const auto form = std::make_shared<SetupView>();
    form->SetGameObject(view);
    form->SetVm(viewModel);
  }
};

}  // namespace pulselane
