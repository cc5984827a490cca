#include "engine/scene/Scene.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/core/DomainManager.h"
#include "framework/core/GameLoop.h"
#include "framework/core/StartAttributes.h"
#include "framework/services/contexts/Context.h"
#include "framework/services/reflection/TypeEx.h"
#include "hotupdate/interpreter/ModuleImage.h"
#include "tests/hotupdate/ScriptTest.h"

namespace pulselane {
namespace {

constexpr const char* kLoadFailure = "加载热更DLL错误：\n";

HotfixConfig& HotfixSettings() { return ConfigBase::Require<FrameworkRuntimeConfig>().HotfixConfig; }

void LoadModuleIn(HeadlessApp& app) {
  const Task<> loading = HotfixHelper::LoadHotfix();
  ASSERT_TRUE(app.StepUntil([&] { return loading.IsDone(); }));
  loading.Result();
}

ModuleImage ImageOf(const std::string& script) {
  const ScriptSource sources[] = {{"First.lua", "-- one\n-- two"}, {"Second.lua", script}};
  return ModuleImage::Pack(sources);
}

/// An application whose module the test writes.
class Host : public testing::Test {
 protected:
  Host() { HotfixSettings().UseHotFix = true; }

  void Ship(const ModuleImage& image) {
    ReplaceFile(streaming / "Game@hotfix.dll", image.Module);
    ReplaceFile(streaming / "Game@hotfix.pdb", image.Symbols);
  }

  TemporaryFolder streaming;
  HeadlessApp app{{.StreamingFolder = streaming.Path()}};
};

TEST(SampleModule, RunsItsShopFromScript) {
  HeadlessApp app;
  HotfixSettings().UseHotFix = HotfixSettings().ReleaseBuild = true;
  LoadModuleIn(app);
  ScriptDomain& domain = *HotfixHelper::Appdomain();
  AddEveryAdaptor();
  HotfixHelper::InitializeHotfix(domain);
  CreateCanvas();
  for (IManager* manager : std::initializer_list<IManager*>{&DomainManager::Ins(), &UIManager::Ins()}) {
    for (const Type* type : HotfixHelper::GetHotfixTypes()) manager->CheckType(*type);
    manager->Init();
  }

  TypeEx::InvokeMarkedMethod(*ReflectionHelper::GetType("Sample.Main"), TypeOf<HotfixInitAttribute>(),
                             CatalogueBytes());
  const auto shop = DomainManager::Ins().CurrentDomain();
  ASSERT_TRUE(shop) << testing::PrintToString(app.Log.Errors());
  EXPECT_EQ(shop->Name(), 100);
  EXPECT_EQ(domain.Evaluate("return DomainManager.Ins:GetDomain(Screens.Shop).moon.Name").ToString(), "Moon");
  EXPECT_TRUE(Context::GetContext("ShopContext")->Contains("Catalogue"));
  EXPECT_EQ(domain.Evaluate("return Context.GetContext(of(ShopContext)).changes").ToString(), "1");

  // The component turns its object by 180 degrees a second, while its routine grows it.
  const auto moon = Scene::Get().Find("Moon")->GetTransform();
  app.Step();
  EXPECT_EQ(moon->LocalScale(), Vector3(0.25f));
  app.Step(29);
  EXPECT_EQ(moon->LocalScale(), Vector3(1));
  EXPECT_LT(glm::distance(moon->LocalPosition(), Vector3(0, 2, 0)), 1e-3f);

  ASSERT_TRUE(app.StepUntil([&] { return shop->IsLoad(); }));
  app.Step();
  auto window = UIManager::Ins().Get(*HotfixHelper::GetType("Sample.ShopWindow"));
  ASSERT_TRUE(window) << testing::PrintToString(app.Log.Errors());
  const auto texts = [go = window->Go()] {
    std::vector<std::string> shown;
    for (const auto& label : go->GetComponentsInChildren<Label>()) shown.push_back(label->Text());
    return shown;
  };
  EXPECT_EQ(window->GetUILevel(), UILevel::Pop);
  EXPECT_EQ(app.Log.Count("The shop is open"), 1);
  EXPECT_THAT(texts(), ElementsAre("Credit 100", "Neon trail: 30", "Gold lanes: 120", "Buy"));

  domain.Collect();  // only compiled code holds the window and the domain by now
  Tap(app, window->Go()->Find("Buy"));
  EXPECT_THAT(texts(), ElementsAre("Credit 70", "Gold lanes: 120", "Buy"));
  EXPECT_THAT(app.Log.Messages().back(), testing::ContainsRegex("Bought\tNeon trail\t\n"
                                                                "  at ShopWindow.lua:[0-9]+ in BuyFirst\n"
                                                                "  at ShopWindow.lua:[0-9]+"));

  const std::weak_ptr<Object> parts[] = {window, window->GetViewModel(), Context::GetContext("ShopContext")};
  window.reset();
  shop->BeginExit();
  app.Step(2);
  domain.Collect();
  for (const auto& part : parts) EXPECT_TRUE(part.expired()) << &part - parts;
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(Host, LogsAModuleThatCannotBeLoadedAndGoesOn) {
  const ModuleImage good = ImageOf("class('Good')");
  const std::string bytecode = "\x1bLuaT";
  const struct {
    ModuleImage Image;
    const char* Reason;
  } cases[] = {
      {{"MZ\x90 something else", good.Symbols}, "no hot-update module"},
      {{good.Module.substr(0, good.Module.size() - 3), good.Symbols}, "damaged"},
      {{good.Module, ImageOf("class('Other')").Symbols}, "another module"},
      {ImageOf(bytecode), "binary chunk"},
      {ImageOf("class('Good')\nlocal = 1"), "Second.lua:2:"},
      {ImageOf("class('Good') class('Good')"), "declared twice"},
  };
  for (const auto& [image, reason] : cases) {
    Ship(image);
    LoadModuleIn(app);
    EXPECT_THAT(app.Log.Errors().back(), AllOf(HasSubstr(kLoadFailure), HasSubstr(reason)));
    EXPECT_FALSE(HotfixHelper::GetType("Good")) << reason;
  }
  EXPECT_FALSE(TypeRegistry::Get().FindModule("Game@hotfix"));
}

TEST_F(Host, WithoutAModuleOrTheSwitchOnlyLogs) {
  LoadModuleIn(app);
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("Game@hotfix.dll"), HasSubstr(kLoadFailure)));

  Ship(ImageOf("class('Good')"));
  HotfixSettings().UseHotFix = false;
  const auto listeners = GameLoop::Ins()->OnApplicationQuitEvent.Count();
  EXPECT_TRUE(HotfixHelper::LoadHotfix().IsDone());  // no request was waited for
  EXPECT_EQ(app.Log.Count(kLoadFailure), 2);
  EXPECT_EQ(GameLoop::Ins()->OnApplicationQuitEvent.Count(), listeners + 1);  // each load closes the files at quit
}

TEST_F(Host, ANewDomainGetsTheModuleOfAnEarlierLoadWhenThereIsNoNewOne) {
  Ship(ImageOf("class('Game.Kept')"));
  LoadModuleIn(app);
  RemovePath(streaming / "Game@hotfix.dll");
  for (const bool asked : {true, false}) {
    HotfixSettings().UseHotFix = asked;  // the request fails, or none is sent
    const auto earlier = HotfixHelper::Appdomain();
    LoadModuleIn(app);
    ASSERT_NE(HotfixHelper::Appdomain(), earlier);
    const auto types = HotfixHelper::Appdomain()->LoadedTypes();
    ASSERT_EQ(types.size(), 1u) << asked;
    EXPECT_EQ(types.front()->FullName(), "Game.Kept");
  }
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("Game@hotfix.dll")));
}

TEST_F(Host, CallStacksNameFilesOnlyWithSymbols) {
  const ModuleImage image = ImageOf("\nerror('boom')");
  Ship(image);
  LoadModuleIn(app);
  EXPECT_THAT(app.Log.Errors().back(), HasSubstr("at Second.lua:2"));

  const auto line = std::ranges::count(image.Module.substr(0, image.Module.find("error(")), '\n') + 1;
  HotfixSettings().UsePbd = false;
  LoadModuleIn(app);
  EXPECT_THAT(app.Log.Errors().back(), HasSubstr("at Game@hotfix:" + std::to_string(line)));

  HotfixSettings().UsePbd = true;
  RemovePath(streaming / "Game@hotfix.pdb");
  LoadModuleIn(app);
  EXPECT_EQ(app.Log.Errors().size(), 3u);  // missing symbols are no error of their own
}

TEST_F(Host, KeepsTheTypesOfTheFirstLoad) {
  EXPECT_FALSE(HotfixHelper::GetType("Game.First"));
  Ship(
      ImageOf("local First = class('Game.First', {field('Sum', int)}) function First:init(a, b) self.Sum = a + b end"));
  LoadModuleIn(app);
  const Type* first = HotfixHelper::GetType("Game.First");
  ASSERT_TRUE(first);
  EXPECT_EQ(TypeRegistry::Get().Find("Game.First"), first);
  EXPECT_FALSE(HotfixHelper::GetType("game.first"));

  const auto earlier = HotfixHelper::Appdomain().get();
  Ship(ImageOf("class('Game.Second')"));
  LoadModuleIn(app);
  EXPECT_NE(HotfixHelper::Appdomain().get(), earlier);
  EXPECT_THAT(std::vector(HotfixHelper::GetHotfixTypes().begin(), HotfixHelper::GetHotfixTypes().end()),
              ElementsAre(first));
  const Any made = ReflectionHelper::CreateInstance("Game.First", std::array<Any, 2>{2, 3});
  EXPECT_EQ(first->FindField("Sum")->Get(made).As<int>(), 5);
}

TEST_F(Host, FillsTheNameTableAtTheFirstLookUpAfterALoadOnly) {
  LoadModuleIn(app);  // no module yet
  EXPECT_FALSE(HotfixHelper::GetType("Game.Late"));
  Ship(ImageOf("class('Game.Late')"));
  LoadModuleIn(app);
  ASSERT_EQ(HotfixHelper::Appdomain()->LoadedTypes().size(), 1u);
  EXPECT_FALSE(HotfixHelper::GetType("Game.Late"));
  EXPECT_TRUE(HotfixHelper::GetHotfixTypes().empty());
}

}  // namespace
}  // namespace pulselane
