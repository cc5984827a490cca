/*
 * Starts the game with additional reflected classes and records the calls that start-up makes on
 * them in the shared list Calls, whose order is then compared. The other tests follow the real
 * start from the splash through the domains to the last song. Types must be registered while the
 * settings are being set up, so StartWith passes them in when it creates the game.
 */
#include "engine/scene/Scene.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/core/ConfigManager.h"
#include "framework/core/DomainManager.h"
#include "framework/core/StartAttributes.h"
#include "game/startup/Launch.h"
#include "game/startup/Window_Loading.h"
#include "tests/game/GameTest.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Calls = Global<std::vector<std::string>, Launch>;

// Marks the classes that Recorder wants to see; Recorder names this attribute as its template
// argument.
class Enrolled : public ManagerAttribute {
 public:
  static void Describe(TypeBuilder<Enrolled>& type) { type.Base<ManagerAttribute>(); }
  Enrolled() : ManagerAttribute(0) {}
};

// A manager that writes down each call it gets. CheckType notes only types marked Enrolled, so the
// game's own classes do not fill the list.
class Recorder : public ManagerBase<Recorder, Enrolled, int> {
 public:
  void CheckType(const Type& type) override {
    if (type.Attributes().Find<Enrolled>()) Calls::Get().push_back("check " + type.Name());
  }
  void Init() override { Calls::Get().push_back("init"); }
  void Start() override { Calls::Get().push_back("start"); }
};

// Derives from the manager base only through Recorder. The single "init" expected below shows that
// such a class is not taken as a second manager.
class IndirectManager : public Recorder {
 public:
  static void Describe(TypeBuilder<IndirectManager>& type) { type.Base<Recorder>(); }
};

struct Member {
  static void Describe(TypeBuilder<Member>& type) { type.Attribute(Enrolled()); }
};

// Three methods bear the start attribute, but only the first static one may run: neither "not
// static" nor "second" is expected in any test.
struct Starter {
  static void Describe(TypeBuilder<Starter>& type) {
    type.Attribute(GameStartAttribute())
        .Attribute(Enrolled())
        .Method(
            "NotStatic", [](Starter&) { Calls::Get().push_back("not static"); }, GameStartAttribute())
        .StaticMethod(
            "First", [] { Calls::Get().push_back("first"); }, GameStartAttribute())
        .StaticMethod(
            "Second", [] { Calls::Get().push_back("second"); }, GameStartAttribute());
  }
};

// Marked as a start class but without a marked method, which start-up has to report.
struct Unstartable {
  static void Describe(TypeBuilder<Unstartable>& type) { type.Attribute(GameStartAttribute()); }
};

class LaunchTest : public GameTest {
 protected:
  void StartWith(const std::vector<const Type*>& classes) {
    // Adds the classes to the last module, after the types it already holds. emplace destroys a
    // game that was there before.
    game_.emplace(options_, [&](ApplicationSettings& settings) {
      std::ranges::copy(classes, std::back_inserter(settings.Modules.back().Types));
    });
  }
};

TEST_F(LaunchTest, ChecksClassesThenInitialisesThenRunsStartMethodsThenStarts) {
  // Member is listed twice but must be checked once. Starter is marked Enrolled too, yet no check
  // of it is expected.
  StartWith(
      {&TypeOf<Starter>(), &TypeOf<Recorder>(), &TypeOf<IndirectManager>(), &TypeOf<Member>(), &TypeOf<Member>()});
  EXPECT_TRUE(Launch::IsNine());
  Await([&] { return !State("domain").IsNull(); }, "the first navigation");
  EXPECT_THAT(Calls::Get(), ElementsAre("check Member", "init", "first", "start"));
}

TEST_F(LaunchTest, TheGameDrivesTheTablesThenTheDomainsThenTheWindows) {
  Start();
  AwaitIdle();
  const std::vector<IManager*> managers{&ConfigManager::Ins(), &DomainManager::Ins(), &UIManager::Ins()};
  const Launch::ClassLists scan = Launch::ScanClasses();
  EXPECT_EQ(scan.Managers, managers);
  std::vector<std::string> startClasses;
  for (const Type* type : scan.StartClasses) startClasses.push_back(type->Name());
  EXPECT_THAT(startClasses, ElementsAre("AdsMgr", "AnalyzeMgr", "ConfigCtrl", "UserManager"));
}

TEST_F(LaunchTest, AStartClassWithoutItsMethodEndsStartUp) {
  // Unstartable comes before Starter, so the lack of "first" and "start" shows that the error
  // stops everything after it.
  StartWith({&TypeOf<Recorder>(), &TypeOf<Unstartable>(), &TypeOf<Starter>()});
  AwaitIdle();
  EXPECT_THAT(Calls::Get(), ElementsAre("init"));
  EXPECT_THAT(log_.Errors(), ElementsAre(HasSubstr("中找不到标记了GameStartAttribute"), HasSubstr("Unstartable")));
  EXPECT_TRUE(State("domain").IsNull());
}

TEST_F(LaunchTest, TheDebugScanStaysOnTheSplashWhichTurnsOnceASecond) {
  Start();
  // Set before the first frame has run, so that start-up finds it when it gets to the scan.
  Scene::Get().FindComponent<Launch>()->debug = true;
  const auto spinner = Window_Loading::Ins()->StartGameBtn->GetTransform();
  AwaitIdle();
  // 25 frames of 10 ms are a quarter of a second and so a quarter turn, after which the arrow is
  // at right angles to its old direction and the dot product is 0. A spinner that stood still
  // would give 1.
  for (int quarter = 0; quarter < 8; ++quarter) {
    const Vector3 before = spinner->Rotation() * Vector3(1, 0, 0);
    game_->Step(25, 10);
    EXPECT_NEAR(glm::dot(before, spinner->Rotation() * Vector3(1, 0, 0)), 0, 0.15) << quarter;
  }
  EXPECT_TRUE(State("domain").IsNull());
  EXPECT_THAT(Windows(), ElementsAre("Window_Loading"));
}

TEST_F(LaunchTest, LeadsFromTheSplashToTheLastSongWithoutTheMenu) {
  Start();
  std::vector<std::string> domains;
  Await(
      [&] {
        const std::string domain = State("domain").ToString();
        // Called again and again while waiting, so a domain is noted only when it differs from the
        // last one.
        if (domains.empty() || domains.back() != domain) domains.push_back(domain);
        EXPECT_FALSE(IsOpen("Window_Main"));
        // Reads as an implication: while the domain is MainScene, the curtain must be there to
        // hide the lack of a menu.
        EXPECT_TRUE(domain != "MainScene" || Scene::Get().Find("Curtain")) << "the screen is bare";
        return !State("run").IsNull();
      },
      "the run");
  AwaitHint();
  EXPECT_THAT(domains, ElementsAre("null", "CheckRes", "MainScene", "Game"));
  EXPECT_FALSE(Scene::Get().Find("Curtain"));
  EXPECT_THAT(Windows(), ElementsAre("Window_Game"));
  EXPECT_EQ(State("run/song").AsInt(), 1);
  EXPECT_EQ(State("run/state").AsString(), "Prepare");

  // Saves another last song, so the second start cannot pass by falling back on song 1.
  EnterSong(3);
  StartToHint();
  EXPECT_EQ(State("run/song").AsInt(), 3);
  StartSong();
  game_->Step(60);
  EXPECT_EQ(State("run/state").AsString(), "NormalTime");
  // The run's clock is 50 ms behind the audio, give or take about one frame of 1/60 s: audio at
  // 1000 allows a clock from 933 to 967.
  EXPECT_NEAR(State("run/clock").AsDouble(), State("run/audio").AsDouble() - 50, 17);
  EXPECT_THAT(log_.Errors(), IsEmpty());
  EXPECT_THAT(log_.Warnings(), IsEmpty());
}

}  // namespace
}  // namespace pulselane
