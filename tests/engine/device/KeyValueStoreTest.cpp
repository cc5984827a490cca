#include <gmock/gmock.h>

#include "base/files/Files.h"
#include "engine/device/KeyValueStore.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

class Store : public testing::Test {
 protected:
  bool FileHolds(std::string_view text) const { return exists(file) && ReadFile(file).find(text) != std::string::npos; }

  const TemporaryFolder folder;
  const ApplicationSettings settings{.DataFolder = folder / "data"};
  const std::filesystem::path file = settings.DataFolder / KeyValueStore::kFileName;
};

TEST_F(Store, ChangesUpToTheLastMomentSurviveARestart) {
  const std::string awkward = std::string("金币 \"\n") + '\0';
  {
    HeadlessApp app(settings);
    KeyValueStore& store = KeyValueStore::Get();
    store.SetString("gone", "soon");
    for (int frame = 0; frame < 50; ++frame) {
      store.SetString("frame", std::to_string(frame));
      app.Step();
    }
    store.SetString(awkward, awkward);
    store.DeleteKey("gone");
    EXPECT_THROW(store.SetString("binary", "\xFF"), ArgumentError);
  }
  HeadlessApp app(settings);
  EXPECT_EQ(KeyValueStore::Get().GetString("frame"), "49");
  EXPECT_EQ(KeyValueStore::Get().GetString(awkward), awkward);
  EXPECT_FALSE(KeyValueStore::Get().HasKey("gone"));
}

TEST_F(Store, WritesByItselfAndAtOnceWhenPaused) {
  HeadlessApp app(settings);
  KeyValueStore::Get().SetString("key", "first");
  EXPECT_TRUE(app.StepUntil([&] { return FileHolds("first"); }));
  KeyValueStore::Get().SetString("key", "second");
  app->SetPaused(PauseReason::Background, true);
  EXPECT_TRUE(FileHolds("second"));
}

TEST_F(Store, EveryDamagedFileIsKept) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"key": "cut)", ".damaged"}, {"[1]", ".damaged-2"}, {R"({"key": 1})", ".damaged-3"}};
  for (const auto& [damaged, suffix] : cases) {
    ReplaceFile(file, damaged);
    HeadlessApp app(settings);
    EXPECT_FALSE(KeyValueStore::Get().HasKey("key"));
    KeyValueStore::Get().SetString("key", "fresh");
    app.End();
    EXPECT_THAT(app.Log.Errors(), testing::ElementsAre(testing::HasSubstr(file.string())));
    EXPECT_TRUE(FileHolds("fresh"));
  }
  for (const auto& [damaged, suffix] : cases) EXPECT_EQ(ReadFile(file.string() + suffix), damaged);
}

// A link that leads back to itself stands for a file that cannot be read, whoever the user is.
TEST_F(Store, AFileThatCannotBeReadIsNeitherSetAsideNorWrittenOver) {
  CreateFolder(settings.DataFolder);
  std::filesystem::create_symlink(KeyValueStore::kFileName, file);
  {
    HeadlessApp app(settings);
    KeyValueStore::Get().SetString("key", "fresh");
    EXPECT_THROW(KeyValueStore::Get().Save(), IoError);
    app.End();
    EXPECT_THAT(app.Log.Errors(), testing::Contains(testing::HasSubstr("cannot be read")));
  }
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_THAT(ListFolder(settings.DataFolder).Files, testing::ElementsAre(file));
}

TEST_F(Store, AFailedWriteIsReportedAndTriedAgain) {
  HeadlessApp app(settings);
  KeyValueStore::Get().SetString("key", "precious");
  ReplaceFile(settings.DataFolder, "a file where the folder should be");
  EXPECT_THROW(KeyValueStore::Get().Save(), IoError);
  ASSERT_TRUE(app.StepUntil([&] { return !app.Log.Errors().empty(); }));
  remove(settings.DataFolder);
  EXPECT_TRUE(app.StepUntil([&] { return FileHolds("precious"); }));
}

}  // namespace
}  // namespace pulselane
