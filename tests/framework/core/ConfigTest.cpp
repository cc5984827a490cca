/*
 * Loads settings objects from JSON resources and text tables through ConfigManager, against
 * resources that the tests write themselves. The settings tests use the static calls of
 * ConfigBase, while the table test registers its types, starts the load and steps the app until
 * the manager reports that it is done. Each test makes its HeadlessApp first, because the
 * resources are written through it.
 */
#include <gmock/gmock.h>

#include "base/Global.h"
#include "framework/core/ConfigManager.h"
#include "framework/core/FrameworkRuntimeConfig.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

struct Tuning : ConfigBase {
  static void Describe(TypeBuilder<Tuning>& type) { type.Base<ConfigBase>().Field("Speed", &Tuning::Speed); }

  int Speed = 1;
};

struct FineTuning : Tuning {};

TEST(Settings, AreLookedForUntilFoundAndThenShared) {
  HeadlessApp app;
  EXPECT_EQ(ConfigBase::Load<Tuning>(), nullptr);
  EXPECT_THROW(ConfigBase::Require<Tuning>(), FileNotFoundError);
  app.WriteResource("Config/FineTuning.json", R"({"Speed": 3})");
  const auto settings = ConfigBase::Load<FineTuning>();
  EXPECT_EQ(settings->Speed, 3);
  // No resource was written under Tuning's own name, so this hit comes from the FineTuning object
  // loaded above, which is a Tuning by inheritance. It also shows that the null returned earlier
  // was not remembered.
  EXPECT_EQ(ConfigBase::Load<Tuning>(), settings);
}

TEST(Settings, MembersThatAreLeftOutKeepTheirDefaults) {
  HeadlessApp app;
  app.WriteResource("Config/FrameworkRuntimeConfig.json", R"({"HotfixConfig": {"UseHotFix": true}})");
  const HotfixConfig& hotfix = ConfigBase::Load<FrameworkRuntimeConfig>()->HotfixConfig;
  EXPECT_TRUE(hotfix.UseHotFix);
  EXPECT_EQ(hotfix.DllName, "Game@hotfix");
}

using LoadedTexts = Global<std::vector<std::string>, ConfigManager>;

template <char kName>
struct Table {
  static void Describe(TypeBuilder<Table>& type) {
    type.Named({'T', kName}).Attribute(ConfigAttribute({kName})).StaticMethod("Load", &Load);
  }

  static void Load(const std::string& text) {
    // Gives a table a way to fail: "b.json" is written empty, so Tb throws here while the other
    // tables still load.
    if (text.empty()) throw FormatError("no rows");
    LoadedTexts::Get().push_back(text);
  }
};

TEST(ConfigManager, LoadsEveryTableThatItCanAndThenSaysSo) {
  HeadlessApp app;
  app.WriteResource("a.json", "first");
  app.WriteResource("b.json", "");
  app.WriteResource("d.txt", "last");
  ConfigManager& tables = ConfigManager::Ins();
  // 'a' is found as .json and 'd' as .txt, 'b' throws in its Load and 'c' has no resource at all,
  // so two tables load and two fail in different ways.
  for (const Type* type :
       {&TypeOf<Table<'a'>>(), &TypeOf<Table<'b'>>(), &TypeOf<Table<'c'>>(), &TypeOf<Table<'d'>>()}) {
    tables.CheckType(*type);
  }
  std::vector<std::string> seenByCallback;
  // Copies the texts at the moment of the call, so a callback that came before the last load would
  // lack an element.
  tables.AddLoadedCallback([&] { seenByCallback = LoadedTexts::Get(); });

  tables.Start();
  ASSERT_TRUE(app.StepUntil([&] { return tables.Loaded(); }));

  EXPECT_THAT(seenByCallback, testing::UnorderedElementsAre("first", "last"));
  EXPECT_EQ(app.Log.Count("加载\tTb\t出错"), 1);
  EXPECT_EQ(app.Log.Count("no rows"), 1);
  EXPECT_EQ(app.Log.Count("no table \"c\""), 1);
  tables.AddLoadedCallback([] { ADD_FAILURE() << "added too late to be called"; });
  app.Step(3);
}

}  // namespace
}  // namespace pulselane
