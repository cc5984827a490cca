#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "hotupdate/adaptors/AdaptorOf.h"
#include "hotupdate/redirections/ComponentRedirections.h"
#include "tests/hotupdate/ScriptTest.h"

namespace pulselane {
namespace {

/// A compiled component class with an adaptor of its own.
struct Gadget : Component {
  static void Describe(TypeBuilder<Gadget>& type) { type.Base<Component>(); }
};

using Redirections = ScriptTest;

TEST_F(Redirections, LogLinesEndInTheInterpretedCallStack) {
  Log::Configure({.EnableSaveToFile = true, .EnableStack = false, .LogFileDir = app->DataFolder().string() + "/"});
  Run("Log.Msg('a', Vector2(1, 2))\nLog.Warning('b')\nLog.Error()\nLog.MsgWithGo('d', SceneObject.Create('Go'))\n"
      "Log.Assert(true, 'fine') Log.Assert({}, 'fine') Log.Assert(false, 'broken')");
  EXPECT_THAT(app.Log.Messages(), ElementsAre(HasSubstr("a\t(1, 2)\t\n  at script:1"),
                                              AllOf(HasSubstr("d\n  at script:4"), Not(HasSubstr("(Go)")))));
  EXPECT_THAT(app.Log.Warnings(), ElementsAre(HasSubstr("b\t\n  at script:2")));
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("\n  at script:3")));
  EXPECT_THAT(ReadFile(app->DataFolder() / Log::LogFileName()),
              AllOf(HasSubstr("[A]broken\n  at script:5"), Not(HasSubstr("fine"))));

  ScriptLibrary::NewDomain()->Evaluate("Log.Msg('early')");
  EXPECT_THAT(app.Log.Messages().back(), AllOf(HasSubstr("early"), Not(HasSubstr("at script"))));
}

TEST_F(Redirections, ContextsKeyTypesByTheirSimpleName) {
  Run("Mine = class('Mine.Label') mine = Mine() context = Context() context:Set(of(Mine), mine)");
  for (const char* truth : {"context:Contains(of(Label))", "context:Get(of(Mine), false) == mine",
                            "context:Get(of(View), 'Label', true) == mine", "context:Get('Label') == mine",
                            "context:Get(of(Mine, Mine)) == nil", "context:Remove(of(Mine)) == mine",
                            "not context:Contains(of(Mine))", "context:Remove(of(Mine), 'other') == nil"}) {
    EXPECT_EQ(Show(truth), "true") << truth;
  }
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(Redirections, ComponentsAreFoundByTypeAndByName) {
  Run(R"(
    Plain = class("Test.Plain")
    BigMover = class("Test.BigMover", Behaviour)
    Mover = class("Test.Mover", Behaviour)
    Runner = class("Test.Runner", Mover)
    go = SceneObject.Create("Carrier")
    runner, mover = go:AddComponent(of(Runner)), go:AddComponent(of(Mover)))");
  for (const char* truth :
       {"go:GetComponent(of(Mover)) == runner", "mover:GetComponent(of(Transform)) == go.Transform",
        "go.Transform:GetComponent(of(Runner)) == runner", "go:GetComponent(of(BigMover)) == nil",
        "go:GetComponent('Transform') == go.Transform", "go:GetComponent('Behaviour') == nil",
        "go:GetComponent('Test.Mover') == mover", "go:GetComponent('Mover') == nil",
        "GameObjectExtension.GetOrAddComponent(of(Runner), go) == runner",
        "GameObjectExtension.GetOrAddComponent(of(BigMover), go) == go:GetComponent('Mover')",
        "is(go:AddComponent(of(CanvasGroup)), CanvasGroup)", "Component.GetComponent(Plain(), of(Mover)) == nil"}) {
    EXPECT_EQ(Show(truth), "true") << truth;
  }
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
  EXPECT_EQ(ComponentRedirections::FindGOFromHotClass(*ScriptInstance::Require(Run("return runner"))),
            Run("return go").As<Handle<SceneObject>>());
  EXPECT_FALSE(ComponentRedirections::FindGOFromHotClass(*ScriptInstance::Require(Run("return Plain()"))));
}

TEST_F(Redirections, AComponentWithItsOwnAdaptorIsCreatedThroughThat) {
  domain->Expose(TypeOf<Gadget>());
  domain->RegisterCrossBindingAdaptor(std::make_shared<AdaptorOf<Adapted<Gadget>, Gadget>>());
  const Any added = Run(R"(
    local go, Lamp = SceneObject.Create("Carrier"), class("Lamp", Gadget)
    function Lamp:OnCreate() note(self.Name) end
    go:AddComponent(of(class("Dud", Gadget)))
    return go:AddComponent(of(Lamp)))");
  EXPECT_TRUE(added.Find<Gadget>());
  EXPECT_EQ(Notes(), "Carrier");
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("Dud不包含Awake方法，无法激活，已跳过")));
}

TEST_F(Redirections, FailuresAreLoggedOrRaisedByHandler) {
  Run("go, Plain = SceneObject.Create('Carrier'), class('Plain') view = class('Panel', View)()");
  const std::pair<const char*, const char*> logged[] = {
      {"UIManager.Ins:OpenAsync(of(View), Plain())", "InvalidCastError"},
      {"go:AddComponent(of(Plain))", "Plain is no component"},
      {"SceneObject.GetComponent(nil, 'Label')", "NullReferenceError"},
      {"view.Binding:BindViewList(of(ViewModel, View), ObservableList(), go:AddComponent(of(LoopVerticalScrollList)))",
       "Transform"},
      {"DomainManager.Ins:GetDomain(5)", "at script:1"},
      {"DomainManager.Ins:BeginNavTo('Shop')", "at script:1"},
      {"Component.GetComponent(5, of(Label))", "[GetComponent错误] 不支持的参数类型：int"},
  };
  for (const auto& [call, line] : logged) {
    const int before = app.Log.Count(line);
    EXPECT_EQ(Show(call), "nil") << call;
    EXPECT_EQ(app.Log.Count(line), before + 1) << call;
  }

  const std::pair<const char*, const char*> raised[] = {
      {"SceneObject.AddComponent(nil, of(Label))", "NullReferenceError"},
      {"GameObjectExtension.GetOrAddComponent(of(Label))", "NullReferenceError"},
      {"go:GetComponent(Label)", "InvalidCastError"},
      {"go.Transform:GetComponent('Label')", "InvalidCastError"},
      {"JsonFormatter.ToDiagnosticString(go)", "InvalidCastError"},
      {"MessageSerializer.Deserialize(of(Plain), '\\10\\5ab')", "FormatError"},
      {"MessageSerializer.Deserialize(class('Clash', {field('A', int, MessageField(0))}), '')", "no valid message"},
  };
  for (const auto& [call, reason] : raised) EXPECT_THAT(FailureOf(call), HasSubstr(reason)) << call;
}

TEST_F(Redirections, WindowsGetSubViewsFixedItemsAndListeners) {
  app.WriteResource("Board.json", R"({"rect": {}, "children": [
      {"name": "Slider", "rect": {}, "components": {"Slider": {}}},
      {"name": "Slots", "rect": {}, "children": [{"name": "slot1", "rect": {}}, {"name": "slot2", "rect": {}}]}]})");
  Run(R"(
    Model, Slot = class("Model", ViewModel), class("Slot", View)
    function Slot:OnVmChange() note(self.Go.Name) end
    Board = class("Board", View, {
      UIAttribute("Board"), field("Slots", Transform, TransformPath("Slots")), field("Slider", Slider, TransformPath("Slider"))})
    function Board:OnVmChange()
      local items = ObservableList()
      items:Add(Model())
      self.Binding:BindIpairs(of(Model, Slot), items, self.Slots, "slot[?]")
      self.Binding:Bind(self.Slider, ObservableProperty(0.1))
    end)");
  CreateCanvas();
  UIManager::Ins().CheckType(*Run("return Board").As<const Type*>());
  UIManager::Ins().Init();
  const auto finish = [&](const char* script) {
    const auto result = Make<AsyncResult<>>(script);
    ASSERT_TRUE(app.StepUntil([&] { return result->IsDone(); }));
  };
  finish("return UIManager.Ins:OpenAsync(of(Board), Model())");
  EXPECT_EQ(Notes(), "slot1");
  finish("board = UIManager.Ins:Get(of(Board)) adding = board:AddSubView(of(Board)) return adding");
  EXPECT_EQ(Show("adding.Result.Go.Transform.Parent == board.Go.Transform and UIManager.Ins:Get(Board) == board"),
            "true");

  const auto slider = Run("return board.Slider").As<Handle<Slider>>();
  EXPECT_EQ(slider->Value(), 0.1f);
  Run("board.Slider.OnValueChanged:Add(note) board.Slider.OnValueChanged:Add(error):Reset()");
  domain->Collect();
  slider->SetValue(0.5f);
  EXPECT_EQ(Notes(), "0.5");

  Run("board:Close()");
  EXPECT_EQ(Show("UIManager.Ins:Get(of(Board))"), "nil");
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(Redirections, ControlsAndPropertiesFollowEachOther) {
  Run(R"(
    view = class("Form", View)()
    local function add(kind) return SceneObject.Create("Control"):AddComponent(of(kind)) end
    toggle, slider, dropdown, label = add(Toggle), add(Slider), add(Dropdown), add(Label)
    percent, index = ObservableProperty(25), ObservableProperty(1)
    view.Binding:TwoWayBind(slider, percent, function(v) return v * 100 end, function(p) return p / 100 end)
    view.Binding:BindDropDown(dropdown, index, {"a", "b", "c"})
    local unheld = ObservableProperty("start")
    unheld:AddListener(note)
    view.Binding:RevertBind(toggle, unheld))");
  EXPECT_EQ(Show("slider.Value .. dropdown.Options[dropdown.Value + 1].Text"), "0.25b");
  domain->Collect();
  Run("slider.Value, dropdown.Value, toggle.IsOn = 0.5, 2, true note(percent.Value) note(index.Value)");
  EXPECT_EQ(Notes(), "start true 50.0 2");
  EXPECT_THAT(FailureOf("view.Binding:RevertBind(label, index)"), HasSubstr("Label reports no value"));
}

TEST_F(Redirections, MessagesAreReadAndShown) {
  SetGlobal("bytes", CatalogueBytes());
  Run(R"(
    local Offer = class("Offer", {
      field("title", string, MessageField(1)), field("price", int, MessageField(2)),
      field("rarity", enum("Rarity", {Rare = 1}), MessageField(3)), field("extra", "self", MessageField(4))})
    Catalogue = class("Catalogue", {
      field("offers", list(Offer), MessageField(1)), field("credit", long, MessageField(2, "sint64")),
      field("weights", list(float), MessageField(3)), field("open", bool, MessageField(4))})
    catalogue = MessageSerializer.Deserialize(Catalogue, bytes))");
  EXPECT_EQ(Show("catalogue.offers[1].extra.title .. catalogue.offers[2].rarity .. catalogue.credit"), "贴纸0100");
  EXPECT_EQ(Show("JsonFormatter.ToDiagnosticString(MessageSerializer.Deserialize(of(Catalogue), bytes))"),
            R"({"offers":[{"title":"Neon trail","price":30,"rarity":1,"extra":{"title":"贴纸"}},)"
            R"({"title":"Gold lanes","price":120}],"credit":"100","weights":[0.5,2],"open":true})");
  for (const std::string price : {"1 << 40", "1.5", "0/0"}) {
    Run("catalogue.offers[2].price = " + price);
    EXPECT_THAT(FailureOf("JsonFormatter.ToDiagnosticString(catalogue)"), HasSubstr("does not fit")) << price;
  }
  EXPECT_THAT(FailureOf("catalogue.offers[1].extra = catalogue.offers[1] JsonFormatter.ToDiagnosticString(catalogue)"),
              HasSubstr("contains itself"));
}

TEST_F(Redirections, JsonMapsToAndFromInterpretedClasses) {
  Run(R"(
    Row = class("Row", {field("Id", int), field("Mode", enum("Mode", {Hard = 2})), field("Next", "self"),
                        field("Tags", list(string)), field("Costs", dictionary(int, float))})
    row = JsonMapper.ToObject(of(Row), '{"Id": 7, "Mode": 2, "Next": {"Tags": ["a"]}, "Costs": {"3": 1.5}, "X": 0}'))");
  EXPECT_EQ(Show("row.Id .. row.Mode .. row.Next.Tags[1] .. row.Costs[3]"), "72a1.5");
  EXPECT_EQ(Show("JsonMapper.ToJson(row.Next)"), R"({"Id":0,"Mode":0,"Next":null,"Tags":["a"],"Costs":{}})");
}

}  // namespace
}  // namespace pulselane
