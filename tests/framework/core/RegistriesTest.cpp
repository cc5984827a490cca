/*
 * Exercises the registries and singletons that the framework finds through reflection, along with
 * the game loop, the paths and the lookup of types by name. The domain and manager tests hand
 * types to CheckType, which reads the tag from the type's attribute, and then ask for instances by
 * that tag. TracedDomain and the Domain template supply such types, and what they do is read back
 * from the app's log. Names and tags are reused on purpose, so that the tests can tell which of
 * two candidates wins.
 */
#include <gmock/gmock.h>

#include "framework/core/AssemblyManager.h"
#include "framework/core/DomainManager.h"
#include "framework/core/FApplication.h"
#include "framework/core/GameLoop.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TracedDomain : public Object, public IDomain {
 public:
  static void Describe(TypeBuilder<TracedDomain>& type) { type.Field("Name", &TracedDomain::tag_); }

  int Name() const override { return tag_; }
  bool IsLoad() const override { return false; }
  // Logs the type's name with the data run on behind it: Domain<'A', 1> entered with 10 gives
  // "enter A10".
  void BeginEnter(Any data) override { Debug::Log("enter " + ToString() + data.ToString()); }
  void BeginExit() override { Debug::Log("exit " + ToString()); }

 private:
  int tag_ = -1;
};

// The letter becomes the reflected name and the number the tag, so two types can share a tag (X
// and B) or a name (the two As of the hot-update test).
template <char Letter, int Tag>
struct Domain : TracedDomain {
  static void Describe(TypeBuilder<Domain>& type) {
    type.Named({Letter}).template Base<TracedDomain>().Attribute(DomainAttribute(Tag));
  }
};
// Inherits from a type that carries a tag but has none of its own. GetClassData finds nothing for
// it, so the attribute does not pass to derived classes.
struct Unmarked : Domain<'A', 1> {};

TEST(Domains, TheNewOneEntersBeforeTheOldOneLeaves) {
  HeadlessApp app;
  DomainManager& domains = DomainManager::Ins();
  for (const Type* type :
       {&TypeOf<Domain<'A', 1>>(), &TypeOf<Domain<'X', 2>>(), &TypeOf<Domain<'B', 2>>(), &TypeOf<Unmarked>()}) {
    domains.CheckType(*type);
  }
  domains.Init();
  // X and B both claim tag 2, and B, checked later, takes it. The second 2 asks for the domain
  // that is already current and logs the one expected error; 9 has no domain and leaves neither a
  // message nor an error.
  for (const int tag : {1, 2, 2, 9}) domains.BeginNavTo(tag, tag * 10);

  EXPECT_THAT(app.Log.Messages(), ElementsAre("enter A10", "enter B20", "exit A"));
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("别闹，当前就是B")));
  EXPECT_EQ(domains.CurrentDomain(), domains.GetDomain(2));
  EXPECT_EQ(domains.GetClassData<Unmarked>(), nullptr);
}

TEST(Managers, AnUnregisteredTagIsLoggedAndMakesNothing) {
  struct Shelf : ManagerBase<Shelf, DomainAttribute, int> {
    using ManagerBase::CreateInstance;
  };
  HeadlessApp app;
  Shelf& shelf = Shelf::Ins();
  // The tag is read as an int key, so 1 finds Domain<'A', 1>, while 7 yields null and one logged
  // error instead of an exception.
  shelf.CheckType(TypeOf<Domain<'A', 1>>());
  EXPECT_EQ(shelf.CreateInstance<TracedDomain>(1)->GetType(), (TypeOf<Domain<'A', 1>>()));
  EXPECT_EQ(shelf.CreateInstance<TracedDomain>(7), nullptr);
  EXPECT_THAT(app.Log.Errors(), ElementsAre(testing::EndsWith(" 没有找到:\t7\t -\t")));
}

TEST(Managers, AScanReachesThemThroughTheirBase) {
  HeadlessApp app;
  const Type& base = *TypeOf<DomainManager>().Base();
  EXPECT_EQ(base.GenericDefinition(), &TypeOf<Open<ManagerBase>>());
  // Ins is read as a static field of the closed generic base, hence the empty object passed to
  // Get. A scan can thus reach a manager as an IManager without knowing its class.
  EXPECT_EQ(base.FindField("Ins")->Get({}).Find<IManager>(), &DomainManager::Ins());
}

TEST(Singletons, AComponentIsFoundOrMadeAndMadeAgainOnceDestroyed) {
  struct Lone : MonoSingleton<Lone> {};
  HeadlessApp app;
  const auto placed = app.Add<Lone>();
  EXPECT_EQ(Lone::Ins(), placed);
  Scene::Get().Unload();
  const auto made = Lone::Ins();
  // The instance that Ins() made outlives this unload, whereas the one placed in the scene by hand
  // went with the first.
  Scene::Get().Unload();
  EXPECT_EQ(made->Name(), "Lone");
  EXPECT_EQ(Lone::Ins(), made);
}

TEST(Singletons, APlainOneIsSharedUntilDisposed) {
  struct Plain : Singleton<Plain> {};
  HeadlessApp app;
  EXPECT_EQ(Plain::Ins(), Plain::Ins());
  const auto first = SingletonProperty<int>::Instance();
  SingletonProperty<int>::Dispose();
  EXPECT_NE(SingletonProperty<int>::Instance(), first);
}

TEST(GameLoop, RepublishesTheFrameAndTheApplicationsEvents) {
  std::string trace;
  HeadlessApp app;
  const auto loop = GameLoop::Ins();
  // Registered first, so its exception keeps the 'U' listener from being called, and no 'U'
  // appears in the trace. The late update of the same frame still runs.
  loop->OnUpdate.Add([] { throw Error("ends this raise"); }).Detach();
  loop->OnUpdate.Add([&] { trace += 'U'; }).Detach();
  loop->OnLateUpdate.Add([&] { trace += 'L'; }).Detach();
  loop->OnApplicationPauseEvent.Add([&](bool paused) { trace += paused ? 'P' : 'R'; }).Detach();
  loop->OnApplicationQuitEvent.Add([&] { trace += 'Q'; }).Detach();
  loop->OnApplicationFocusEvent.Add([&](bool focused) { trace += focused ? 'F' : 'f'; }).Detach();
  loop->OnFixedUpdate.Add([&] { trace += 'x'; }).Detach();
  app.Step(1, 0);
  // The repeated true changes nothing and raises no event, so three calls give just "PR".
  for (const bool paused : {true, true, false}) app->SetPaused(PauseReason::Background, paused);
  for (const bool focused : {false, true}) app->SetFocused(focused);
  app.Step(1, 0.05);  // two fixed steps of 20 ms, and 10 ms towards the next
  // The 10 ms left over from the previous step and these 10 ms make up one more fixed step, hence
  // the single 'x' before the 'L'.
  app.Step(1, 0.01);
  app.End();
  EXPECT_EQ(trace, "LPRfFxxLxLQ");
}

TEST(FApplication, OnAPhoneOnlyTheDataFolderIsAnAddress) {
  HeadlessApp app({.DataFolder = "/data", .StreamingFolder = "/app", .ReportedPlatform = Platform::Android});
  EXPECT_EQ(FApplication::persistentDataPath(), "file:////data");
  EXPECT_EQ(FApplication::streamingAssetsPath(), "/app");
}

TEST(ReflectionHelper, AHotUpdateClassWinsOverTheGames) {
  const Type &ofGame = TypeOf<Domain<'A', 1>>(), &ofHotfix = TypeOf<Domain<'A', 2>>();
  // Both modules hold a type named "A". ReflectionHelper takes the one from "Game@hotfix", while
  // AssemblyManager takes the game's for the bare name and needs the module as a prefix to reach
  // the other.
  const std::vector<Module> modules{{"GamePlay", {&ofGame, &TypeOf<Unmarked>()}}, {"Game@hotfix", {&ofHotfix}}};
  HeadlessApp app({.Modules = modules, .ReportedPlatform = Platform::LinuxEditor});
  EXPECT_EQ(ReflectionHelper::GetType("A"), &ofHotfix);
  EXPECT_EQ(ReflectionHelper::CreateInstance("Unmarked").GetType(), TypeOf<Unmarked>());
  EXPECT_THROW(ReflectionHelper::CreateInstance("Nobody"), ArgumentNullError);
  EXPECT_EQ(AssemblyManager::GetAssemblyType("A"), &ofGame);
  EXPECT_EQ(AssemblyManager::GetAssemblyType("Game@hotfix.A"), &ofHotfix);
}

}  // namespace
}  // namespace pulselane
