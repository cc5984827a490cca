/*
 * Runs data binding between a view model and UI controls inside a running app: a form is opened
 * from a JSON layout, then either the model is set and the screen read, or controls are tapped and
 * the model read. The form makes its own binds whenever it is given a model. Tests that need
 * further binds make them through a second factory, which they can reset without touching the
 * form's. Screen texts are compared in the order of the layout's children, so the layout and the
 * expected lists have to change together.
 */
#include <fmt/format.h>

#include "base/files/Files.h"
#include "base/text/Numbers.h"
#include "engine/input/Input.h"
#include "engine/render/pictures/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/services/log/Log.h"
#include "tests/framework/UI/ViewFixture.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Checked while compiling, so a component that gains or loses a value type by mistake stops the
// build before a test runs.
static_assert(CanShow<RichLabel, float> && CanShow<CustomButton, std::string> && CanShow<Transform, bool>);
static_assert(!CanShow<Slider, std::string> && !CanShow<Image, int> && !CanReport<Label, std::string>);

// The tests count on these starting values: level 1 and name "Ada" give "Ada 1", and song 1,
// counted from zero, is "Noon". `Loud` starts as false.
struct FormVM : ViewModel {
  ObservableProperty<std::string> Name{"Ada"};
  ObservableProperty<int> Level{1};
  ObservableProperty<bool> Loud;
  ObservableProperty<float> Volume{0.25f};
  ObservableProperty<int> Song{1};
  ObservableList<DropdownOption> Songs{{"Dawn"}, {"Noon"}, {"Dusk"}};
};

// Each path has to equal a child's name in the JSON that the fixture writes, since that is how a
// handle finds its control.
struct Form : View {
  static void Describe(TypeBuilder<Form>& type) {
    type.Base<View>()
        .Attribute(UIAttribute("Form"))
        .Field("Summary", &Form::Summary, TransformPath("Summary"))
        .Field("Badge", &Form::Badge, TransformPath("Badge"))
        .Field("Raise", &Form::Raise, TransformPath("Raise"))
        .Field("Loud", &Form::Loud, TransformPath("Loud"))
        .Field("Volume", &Form::Volume, TransformPath("Volume"))
        .Field("Level", &Form::Level, TransformPath("Level"))
        .Field("Song", &Form::Song, TransformPath("Song"));
  }

  // Runs again for each model that the form is given. It ends no earlier bind itself; that the old
  // model's binds are gone by then is what the test with `SetVm` checks.
  void OnVmChange() override {
    auto& vm = Vm<FormVM>();
    // One target with two sources: a change to either rewrites the whole text from both current
    // values.
    Binding.Bind(Summary, vm.Name, vm.Level, [](auto& name, int level) { return fmt::format("{} {}", name, level); });
    // A bool on an image decides whether it is active and enabled, while a string, as in the
    // sprite test, is a path to load.
    Binding.Bind(Badge, vm.Loud);
    Binding.Bind(Raise, vm.Loud, [](bool loud) { return loud ? "UP" : "up"; });
    // The model is held by reference, so this command has to end before the model does.
    Binding.BindCommand(Raise, [&vm] { vm.Level.SetValue(vm.Level + 1); });
    Binding.TwoWayBind(Loud, vm.Loud);
    Binding.TwoWayBind(Volume, vm.Volume);
    // The first converter reads the field's text into the model, the second writes the model's
    // number back as text.
    Binding.TwoWayBind(
        Level, vm.Level, [](const std::string& text) { return ParseNumber<int>(text); },
        [](int level) { return NumberText(level); });
    // `Song` is an index into `Songs`, so inserting or removing options changes which one a given
    // value means.
    Binding.BindDropDown(Song, vm.Song, vm.Songs);
  }

  Handle<RichLabel> Summary;
  Handle<Image> Badge;
  Handle<CustomButton> Raise;
  Handle<Toggle> Loud;
  Handle<Slider> Volume;
  Handle<InputField> Level;
  Handle<Dropdown> Song;
};

class Binds : public ViewFixture {
 protected:
  Binds() {
    // The button and the dropdown show their text in a child named "Caption", the input field in
    // one named "Text". The badge has no text, so it is missing from the expected text lists.
    app.WriteResource("Form.json", R"({
      "constants": {"Row": {"SizeDelta": [600, 100]}},
      "rect": {"SizeDelta": [600, 1400]}, "components": {"VerticalLayout": {}}, "children": [
        {"name": "Summary", "rect": "$Row", "components": {"RichLabel": {}}},
        {"name": "Raise", "rect": "$Row", "components": {"CustomButton": {}},
         "children": [{"name": "Caption", "rect": "$Row", "components": {"Label": {}}}]},
        {"name": "Loud", "rect": "$Row", "components": {"Toggle": {}}},
        {"name": "Volume", "rect": "$Row", "components": {"Slider": {}}},
        {"name": "Level", "rect": "$Row", "components": {"InputField": {}},
         "children": [{"name": "Text", "rect": "$Row", "components": {"Label": {}}}]},
        {"name": "Song", "rect": "$Row", "components": {"Dropdown": {}},
         "children": [{"name": "Caption", "rect": "$Row", "components": {"Label": {}}}]},
        {"name": "Badge", "rect": "$Row", "components": {"Image": {}}}]})");
    // Has to follow the write above, because opening the form reads that resource. `vm` is already
    // set here, as member initializers run before the constructor's body.
    form = Open<Form>(vm);
  }

  // The test's own share, which keeps the first model usable after the form has moved to another.
  const std::shared_ptr<FormVM> vm = std::make_shared<FormVM>();
  std::shared_ptr<Form> form;
  // Declared last and so destroyed first, while the form and the model that its binds reach still
  // exist.
  BindFactory binding{nullptr};
};

TEST_F(Binds, TheScreenFollowsTheModel) {
  EXPECT_THAT(TextsIn(form->Go()), ElementsAre("Ada 1", "up", "1", "Noon"));
  EXPECT_FALSE(form->Badge->IsActiveAndEnabled());
  EXPECT_EQ(form->Volume->Value(), 0.25f);

  // No frame is stepped from here to the checks, so each change has to reach its control during
  // the call that makes it.
  vm->Name.SetValue("Bo");
  vm->Level.SetValue(7);
  vm->Loud.SetValue(true);
  vm->Volume.SetValue(0.75f);
  // With "Night" in front and index 1 removed, the options go from Dawn, Noon, Dusk to Night,
  // Noon, Dusk; index 0 then selects "Night".
  vm->Songs.Insert(0, {"Night"});
  vm->Songs.RemoveAt(1);
  vm->Song.SetValue(0);
  EXPECT_THAT(TextsIn(form->Go()), ElementsAre("Bo 7", "UP", "7", "Night"));
  EXPECT_TRUE(form->Badge->IsActiveAndEnabled());
  EXPECT_TRUE(form->Loud->IsOn());
  EXPECT_EQ(form->Volume->Value(), 0.75f);
  EXPECT_EQ(form->Song->Options(), vm->Songs.Items());
}

TEST_F(Binds, TheModelFollowsThePlayer) {
  Tap(app, form->Loud);
  Tap(app, form->Volume);
  Tap(app, form->Level);
  // The field holds "1", so typing makes it "12". The model still reads 1 after a frame, because
  // text is not taken over while it is being edited.
  Input::Get().FeedText("2");
  app.Step();
  EXPECT_EQ(vm->Level.Value(), 1);
  // Tapping elsewhere ends the edit first, which sets the level to 12, and then the button's
  // command adds one: 13.
  Tap(app, form->Raise);
  Tap(app, form->Song);
  // The opened list is found through the scene, not under the form. Child 2 is the third option,
  // "Dusk", so the model receives index 2.
  Tap(app, Scene::Get().Find("DropdownList")->Find("Panel/Content")->GetTransform()->GetChild(2));

  EXPECT_TRUE(vm->Loud.Value());
  EXPECT_NEAR(vm->Volume.Value(), 0.5f, 0.01f);
  EXPECT_EQ(vm->Level.Value(), 13);
  EXPECT_EQ(vm->Song.Value(), 2);
  EXPECT_THAT(TextsIn(form->Go()), ElementsAre("Ada 13", "UP", "13", "Dusk"));
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(Binds, AResetEndsItsOwnListenersAndNoOthers) {
  int heard = 0;
  // Two listeners on the first model and two on the controls, none of them made by the form's
  // binds, so replacing the model must leave all four working.
  const Subscription others[] = {
      vm->Level.IObservable::AddListener([&](const Any&) { ++heard; }),
      vm->Songs.IObservable::AddListener([&](const Any&) { ++heard; }),
      form->Raise->OnSingleClick.Add([&] { ++heard; }),
      form->Loud->OnValueChanged.Add([&](bool) { ++heard; }),
  };
  const auto next = std::make_shared<FormVM>();
  form->SetVm(next);
  // Each tap is heard once by the outside listener and changes only the new model, whose level
  // goes from 1 to 2.
  Tap(app, form->Raise);
  Tap(app, form->Loud);
  EXPECT_EQ(vm->Level.Value(), 1);
  EXPECT_FALSE(vm->Loud.Value());
  vm->Level.SetValue(50);
  vm->Songs.Clear();
  // One call each for the button, the toggle, the old model's level and its cleared list.
  EXPECT_EQ(heard, 4);
  EXPECT_THAT(TextsIn(form->Go()), ElementsAre("Ada 2", "UP", "2", "Noon"));
}

TEST_F(Binds, CallbacksHearOnceAtSetUpAndOncePerChange) {
  std::vector<std::string> heard;
  const auto note = [&](const std::string& text) { heard.push_back(text); };
  binding.Bind(form->Go(), vm->Name, note);
  binding.Bind(form->Go(), vm->Name, note, [](const std::string& name) { return name + "!"; });
  // Here the converter stands before the callback, while the bind above has them the other way
  // round; both orders are accepted.
  binding.Bind(
      form->Go(), vm->Level, [](int level) { return NumberText(-level); }, note);
  binding.BindData(vm->Name, vm->Level, [&](const std::string& name, int level) { note(name + NumberText(level)); });
  // A null callback is allowed and adds nothing to what is heard.
  binding.BindData(vm->Name, nullptr);
  vm->Level.SetValue(2);
  vm->Name.SetValue("Bo");
  binding.Reset();
  vm->Name.SetValue("Cy");
  // Four set-up calls come first, in the order of the binds. The level change reaches the two
  // binds that use it, the name change three, and "Cy" none, since the reset came before it.
  EXPECT_THAT(heard, ElementsAre("Ada", "Ada!", "-1", "Ada1", "-2", "Ada2", "Bo", "Bo!", "Bo2"));
}

TEST_F(Binds, CommandsTakeTheGivenEventTheValueAndAWrap) {
  std::vector<std::string> heard;
  binding.BindCommand(
      form->Raise, [&] { heard.push_back("down"); }, form->Raise->OnDown);
  binding.BindCommand(form->Raise, nullptr, form->Raise->OnUp);
  // The wrapper runs at each event, not once at the bind, hence a "wrap" before each result. It
  // also inverts the value: the first tap turns the toggle on and is heard as "off".
  binding.BindCommand(
      form->Loud, [&](bool on) { heard.push_back(on ? "on" : "off"); },
      [&](const auto& command) {
        heard.push_back("wrap");
        return [command](bool on) { command(!on); };
      });
  Tap(app, form->Raise);
  Tap(app, form->Loud);
  Tap(app, form->Loud);
  EXPECT_THAT(heard, ElementsAre("down", "wrap", "off", "wrap", "on"));
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

/// A toggle that answers for its own value event and its own way to show a value, and has neither, so its wrapper's
/// must not be taken.
struct SilentToggle : Toggle, IComponentEvent<bool>, IFieldChangeCb<bool> {
  static void Describe(TypeBuilder<SilentToggle>& type) { type.Base<Toggle>(); }
  // Null here means "no event", not "ask somebody else". A lookup that went on to the wrapper
  // would find the toggle's working event, and the tests below would hear it.
  Event<bool>* GetComponentEvent() override { return nullptr; }
  // The parameter carries no data; it only selects the overload for a value type, which a return
  // type alone cannot do in C++.
  FieldChangeCb<bool> GetFieldChangeCb(std::type_identity<bool>) override { return nullptr; }
};

TEST_F(Binds, AFieldBindAsksOnlyTheFirstThatDealsInItsValues) {
  const auto toggle = form->Loud->GetSceneObject()->AddComponent<SilentToggle>();
  // Off, the opposite of `shown`, so a bind that fell back on the wrapper would visibly turn it
  // on.
  toggle->SetIsOn(false);
  ObservableProperty<bool> shown(true);
  ObservableProperty<bool> heard(false);
  binding.Bind(toggle, shown);
  EXPECT_FALSE(toggle->IsOn());
  binding.RevertBind(toggle, heard);
  toggle->SetIsOn(true);
  EXPECT_FALSE(heard.Value());
}

TEST_F(Binds, AValueCommandAsksOnlyTheFirstThatReportsSuchValues) {
  const auto toggle = form->Loud->GetSceneObject()->AddComponent<SilentToggle>();
  int heard = 0;
  binding.BindCommand(toggle, [&](bool) { ++heard; });
  toggle->SetIsOn(!toggle->IsOn());
  EXPECT_EQ(heard, 0);
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(Binds, APropertyMayEndBeforeItsBind) {
  auto property = std::make_unique<ObservableProperty<bool>>();
  int calls = 0;
  binding.RevertBind(form->Loud, *property);
  binding.BindData(*property, vm->Level, [&](bool, int) { ++calls; });
  property.reset();
  Tap(app, form->Loud);
  vm->Level.SetValue(2);
  // One call at set-up, one for the tap and one for the level. The tap still counts because the
  // binds share the property's state and do not need the property object itself.
  EXPECT_EQ(calls, 3);
}

TEST_F(Binds, ThePoolServesLaterPassesAndTakesNoFailedBind) {
  const auto bindLevel = [&] { binding.Bind(form->Summary, vm->Level); };
  bindLevel();
  binding.Bind(form->Summary, vm->Name);
  // The callback already throws in its set-up call, so this bind never comes into being and must
  // not reach the pool.
  EXPECT_THROW(binding.BindData(vm->Loud, [](bool) { throw FormatError("no"); }), FormatError);
  binding.Reset();
  EXPECT_EQ(binding.PooledCount(), 2);
  bindLevel();
  bindLevel();
  // The pool held one bind for an int and one for a string. The first call reuses the int one, the
  // second has to make a new one, and the string one stays behind.
  EXPECT_EQ(binding.PooledCount(), 1);
  binding.Reset();
  // The string bind left over and the two level binds just ended.
  EXPECT_EQ(binding.PooledCount(), 3);
}

TEST_F(Binds, UntypedValuesAreShownAsWhatTheyHold) {
  ObservableProperty<Any> value;
  // Seen as a plain `Component`, the label's way to show a value has to be found at run time, from
  // what the `Any` holds.
  binding.Bind(Handle<Component>(form->Summary), value);
  const std::pair<Any, const char*> cases[] = {
      {-12, "-12"},
      {std::int64_t{1} << 40, "1099511627776"},
      {1.0f / 3, "0.3333333"},
      {0.1 + 0.2, "0.3"},
      {"text", "text"},
      {{}, ""},
  };
  for (const auto& [shown, text] : cases) {
    value.SetValue(shown);
    EXPECT_EQ(form->Summary->Text(), text);
  }
  // A bool goes to the active state and not to the text, even on a label.
  value.SetValue(false);
  EXPECT_FALSE(form->Summary->IsActiveAndEnabled());
  // The exception comes out of `SetValue` itself, since listeners run inside that call.
  EXPECT_THROW(value.SetValue(Vector2()), InvalidCastError);
}

TEST_F(Binds, AComponentThatCannotServeItsBindIsReported) {
  // Has to come before the binds, as the reports are read back from the log file.
  Log::SetEnableSaveToFile(true);
  binding.Bind(Handle<Component>(form->Volume), vm->Name);
  binding.RevertBind(Handle<Component>(form->Summary), vm->Level);
  // A converting bind that finds nothing to connect says nothing.
  binding.Bind(Handle<Component>(form->Volume), vm->Level, [](int level) { return std::to_string(level); });
  binding.RevertBind(Handle<Component>(form->Summary), vm->Level, [](const std::string& text) { return text.size(); });
  const std::string log = ReadFile(Log::Settings().LogFileDir + Log::LogFileName());
  int reports = 0;
  // Each search starts one past the last hit, so the loop counts every occurrence and ends.
  for (auto at = log.find("can not found"); at != std::string::npos; at = log.find("can not found", at + 1)) ++reports;
  EXPECT_EQ(reports, 2);
  // Each message stands whole on its line, after the level.
  EXPECT_THAT(log, HasSubstr("[A]_propChangeCb != null , can not found wrapper , check if the folder(Runtime/UI/Wrap) "
                             "has Slider wrapper or Slider implements IFieldChangeCb<string> interface\n"));
  EXPECT_THAT(log, HasSubstr("[A] can not found wrapper , check if the folder(Runtime/UI/Wrap) has RichLabel wrapper "
                             "or RichLabel implements IComponentEvent<int> interface\n"));
}

TEST_F(Binds, AnImageLoadsTheSpriteAtItsPath) {
  app.WriteResource("Dot.svg", R"(<svg width="4" height="4"><circle cx="2" cy="2" r="2"/></svg>)");
  ObservableProperty<std::string> path("Dot");
  binding.Bind(form->Badge, path);
  // Loading takes frames, so the test waits for the sprite, and stops here if none comes because
  // the later steps need one.
  ASSERT_TRUE(app.StepUntil([&] { return form->Badge->GetSprite() != nullptr; }));
  path.SetValue("");
  app.Step(3);
  EXPECT_TRUE(form->Badge->GetSprite());
  // A path that leads to no sprite clears the one shown before.
  path.SetValue("Nowhere");
  EXPECT_TRUE(app.StepUntil([&] { return !form->Badge->GetSprite(); }));

  path.SetValue("Dot");
  // No frame has run since the path was set, so whatever follows from the load finds the image
  // destroyed and must not touch it.
  DestroyImmediate(form->Badge);
  app.Step(3);
  EXPECT_EQ(app.Log.Count("NullReferenceError"), 0);
}

}  // namespace
}  // namespace pulselane
