/*
 * Checks what the key-value store keeps through restarts, damaged or missing files, odd things in
 * the place of its files and failed writes. A test prepares the data folder by hand, starts an
 * application on it, changes values through the singleton, and inspects the disk, often after
 * ending the application. The store has a main file and a copy: a start reads the file, takes what
 * it lacks from the copy and sets damaged ones aside under a ".damaged" name. Where an unreadable
 * one may hold values that are needed, saving is refused instead of writing over it.
 */
#include <functional>
#include <optional>

#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files/Files.h"
#include "engine/device/KeyValueStore.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The application is no member, so that a test can end one and start another on the same folder,
// which stands for a restart. The order of the members matters: settings is built from folder, and
// file from settings.
class Store : public testing::Test {
 protected:
  bool FileHolds(std::string_view text) const { return exists(file) && ReadFile(file).find(text) != std::string::npos; }

  const TemporaryFolder folder;
  const ApplicationSettings settings{.DataFolder = folder / "data"};
  const std::filesystem::path file = settings.DataFolder / KeyValueStore::kFileName;
};

TEST_F(Store, ChangesUpToTheLastMomentSurviveARestart) {
  // The NUL is appended by itself because a literal converted to a string ends at its first one.
  const std::string awkward = std::string("金币 \"\n") + '\0';
  {
    HeadlessApp app(settings);
    KeyValueStore& store = KeyValueStore::Get();
    store.SetString("gone", "soon");
    for (int frame = 0; frame < 50; ++frame) {
      store.SetString("frame", std::to_string(frame));
      app.Step();
    }
    // No step follows these changes, so it is the application's end that has to write them.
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
  // Save is not called: stepping alone has to get the change written.
  EXPECT_TRUE(app.StepUntil([&] { return FileHolds("first"); }));
  KeyValueStore::Get().SetString("key", "second");
  app->SetPaused(PauseReason::Background, true);
  // With no step in between, the write must be done by the time SetPaused returns.
  EXPECT_TRUE(FileHolds("second"));
}

TEST_F(Store, ADamagedFileCostsNoMoreThanWhatItCannotHoldAndIsKept) {
  const std::filesystem::path copy = settings.DataFolder / KeyValueStore::kCopyName;
  const std::string good = R"({"a": "1", "b": "2", "c": "3"})";
  const std::string newer = R"({"a": "new", "b": "2", "c": "3"})";
  const std::string all = "a=1 b=2 c=3";
  // Copy is empty where there is no copy file, and Kept lists the values found for a to d. Values
  // whole in the damaged file win and the copy fills in the rest. The first 15 characters of newer
  // end inside the key b, so a is "new" while b and c come from the copy; 20 characters end before
  // the closing quote of b's value, which then does not count either. A key given twice or a value
  // that is no string is also taken from the copy.
  const struct {
    const char* Damage;
    std::string File;
    std::optional<std::string> Copy;
    const char* Kept;
  } cases[] = {
      {"cut in a key", newer.substr(0, 15), good, "a=new b=2 c=3"},
      {"cut in a value", newer.substr(0, 20), good, "a=new b=2 c=3"},
      {"cut after a member", newer.substr(0, newer.find(',') + 1), good, "a=new b=2 c=3"},
      {"no final brace", newer.substr(0, newer.size() - 1), std::nullopt, "a=new b=2 c=3"},
      {"a wrong kind", R"({"a": "1", "b": 2, "c": "3", "d": null})", good, "a=1 b=2 c=3"},
      {"a key twice", R"({"a": "new", "b": "2", "a": "bad", "c": "3"})", good, "a=1 b=2 c=3"},
      {"NUL bytes", std::string(R"({"a": "1", "b)") + std::string(3, '\0') + R"(": "2"})", good, all.c_str()},
      {"an empty file", "", good, all.c_str()},
      {"an array", R"(["a", "1"])", good, all.c_str()},
      {"both files", R"({"a": "new", "b)", R"({"c": "3", )", "a=new c=3"},
      {"both files, wholly", "}", "", ""},
  };
  for (const auto& [damage, damaged, copied, kept] : cases) {
    RemovePath(settings.DataFolder);
    ReplaceFile(file, damaged);
    if (copied) ReplaceFile(copy, *copied);
    HeadlessApp app(settings);
    KeyValueStore& store = KeyValueStore::Get();
    std::string found;
    for (const char* key : {"a", "b", "c", "d"}) {
      if (const auto value = store.GetString(key))
        found += fmt::format("{}{}={}", found.empty() ? "" : " ", key, *value);
    }
    EXPECT_EQ(found, kept) << damage;
    EXPECT_THAT(app.Log.Warnings(), Contains(HasSubstr("recovered"))) << damage;
    store.SetString("e", "fresh");
    app.End();
    EXPECT_THAT(app.Log.Errors(), IsEmpty()) << damage;
    EXPECT_EQ(ReadFile(file.string() + ".damaged"), damaged) << damage << ": never to be read again, but not lost";
    EXPECT_TRUE(FileHolds("fresh")) << damage;
    EXPECT_EQ(ReadFile(copy), ReadFile(file)) << damage;
  }

  // What was recovered is written at once, and a file that is gone is taken from its copy.
  RemovePath(file);
  // The folder is that of the last case, whose save put e into the copy. No value is set here, so
  // the file can come back only through the recovery.
  HeadlessApp app(settings);
  EXPECT_EQ(KeyValueStore::Get().GetString("e"), "fresh");
  EXPECT_TRUE(app.StepUntil([&] { return FileHolds("fresh"); }));
}

// The copy stands in for a missing file, and is set aside in its place when it is damaged or is no file at all. One
// that cannot be read, as behind a fault of the disk, may hold what the file lacks, so it is not written over.
TEST_F(Store, AMissingFileIsTakenFromItsCopyWhateverStateTheCopyIsIn) {
  const std::filesystem::path copy = settings.DataFolder / KeyValueStore::kCopyName;
  const std::filesystem::path aside = copy.string() + ".damaged";
  // Saves tells whether the store may write, and SetAside whether the copy ends up under its
  // ".damaged" name. The loop is a link to its own name. /proc/self/mem opens like a regular file
  // but fails when read from its start, so that case does neither.
  const struct {
    const char* Copy;
    std::function<void()> Make;
    const char* Kept;
    bool Saves;
    bool SetAside;
  } cases[] = {
      {"whole", [&] { ReplaceFile(copy, R"({"a": "1", "b": "2"})"); }, "a=1 b=2", true, false},
      {"cut short", [&] { ReplaceFile(copy, R"({"a": "1", "b": "2)"); }, "a=1", true, true},
      {"a wrong kind", [&] { ReplaceFile(copy, R"({"a": "1", "b": 2})"); }, "a=1", true, true},
      {"a loop", [&] { std::filesystem::create_symlink(KeyValueStore::kCopyName, copy); }, "", true, true},
      {"a folder", [&] { CreateFolder(copy / "inside"); }, "", true, true},
      {"a fault of the disk", [&] { std::filesystem::create_symlink("/proc/self/mem", copy); }, "", false, false},
  };
  for (const auto& [state, make, kept, saves, setAside] : cases) {
    RemovePath(settings.DataFolder);
    CreateFolder(settings.DataFolder);
    make();
    ReplaceFile(copy.string() + ".tmp", "left by a crash");
    // symlink_status looks at the link itself and does not follow it, so a link replaced by a file
    // would show.
    const auto before = std::filesystem::symlink_status(copy).type();
    {
      HeadlessApp app(settings);
      KeyValueStore& store = KeyValueStore::Get();
      std::string found;
      for (const char* key : {"a", "b"}) {
        if (const auto value = store.GetString(key))
          found += fmt::format("{}{}={}", found.empty() ? "" : " ", key, *value);
      }
      EXPECT_EQ(found, kept) << state;
      EXPECT_FALSE(std::filesystem::exists(copy.string() + ".tmp")) << state;
      store.SetString("c", "fresh");
      app.End();
      EXPECT_THAT(app.Log.Errors(), IsEmpty()) << state;
    }
    EXPECT_EQ(FileHolds("fresh"), saves) << state;
    EXPECT_EQ(IsThere(aside), setAside) << state;
    if (saves) {
      EXPECT_EQ(ReadFile(copy), ReadFile(file)) << state;
      HeadlessApp app(settings);
      EXPECT_EQ(KeyValueStore::Get().GetString("c"), "fresh") << state << ": and at every later start";
    } else {
      EXPECT_EQ(std::filesystem::symlink_status(copy).type(), before) << state;
    }
  }
}

// A link that leads back to itself stands for a file that cannot be read, whoever the user is. A FIFO would hold a
// reader that waits for its writer, and a device would never end.
TEST_F(Store, AFileThatCannotBeReadIsNeitherSetAsideNorWrittenOverAndItsCopyIsPlayed) {
  const std::filesystem::path copy = settings.DataFolder / KeyValueStore::kCopyName;
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a loop", [&] { std::filesystem::create_symlink(KeyValueStore::kFileName, file); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"a device", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
      {"a folder", [&] { CreateFolder(file); }},
  };
  for (const auto& [what, make] : cases) {
    for (const bool hasCopy : {false, true}) {
      RemovePath(settings.DataFolder);
      CreateFolder(settings.DataFolder);
      make();
      if (hasCopy) ReplaceFile(copy, R"({"key": "kept"})");
      const auto type = std::filesystem::symlink_status(file).type();
      {
        HeadlessApp app(settings);
        EXPECT_EQ(KeyValueStore::Get().GetString("key"), hasCopy ? std::optional<std::string>("kept") : std::nullopt)
            << what;
        EXPECT_TRUE(KeyValueStore::Get().IsUnreadable()) << what;
        // The change is accepted in memory; it is the writing that fails.
        KeyValueStore::Get().SetString("key", "fresh");
        EXPECT_THROW(KeyValueStore::Get().Save(), IoError) << what;
        app.End();
        EXPECT_THAT(app.Log.Warnings(), ElementsAre(HasSubstr("cannot be read"))) << what << ": said once";
        EXPECT_THAT(app.Log.Errors(), IsEmpty()) << what;
      }
      EXPECT_EQ(std::filesystem::symlink_status(file).type(), type) << what;
      if (hasCopy) {
        EXPECT_EQ(ReadFile(copy), R"({"key": "kept"})") << what;
      }
      // Counts the thing itself unless it is a folder, and the copy if there was one: a FIFO with
      // a copy makes 2, a folder without one 0. A leftover temporary or ".damaged" file would
      // raise the number.
      EXPECT_EQ(ListFolder(settings.DataFolder).Files.size(), (type != std::filesystem::file_type::directory) + hasCopy)
          << what;
    }
  }
}

// Whatever a crash, a hand or a run with other rights left in the copy's place or at the temporary names, every save
// reaches the file, and the copy too. What is no file in the copy's place is set aside; a FIFO never holds the writer;
// the clean-up at the start takes away what no writer holds, folders aside. An ordinary user cannot open a file without
// rights or one of root's, so those cases run under another user when the tests run as root.
TEST_F(Store, NothingThatStandsInTheStoresPlacesStopsASave) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the store's writes run on the pool
  namespace fs = std::filesystem;
  const fs::path data = settings.DataFolder;
  const fs::path copy = data / KeyValueStore::kCopyName;
  const std::string stored = R"({"coins": "50"})";
  const struct {
    const char* What;
    std::function<void(const fs::path&)> Make;
    bool ForAnotherUser;
  } things[] = {
      {"an empty folder", [](const fs::path& at) { fs::create_directory(at); }, false},
      {"a folder", [](const fs::path& at) { ReplaceFile(at / "inside", "kept"); }, false},
      {"a link to a file", [&](const fs::path& at) { fs::create_symlink(folder / "elsewhere", at); }, false},
      {"a dangling link", [&](const fs::path& at) { fs::create_symlink(folder / "nowhere", at); }, false},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }, false},
      {"a file without rights", [](const fs::path& at) { ReplaceFile(at, "stale"), ::chmod(at.c_str(), 0); }, true},
      {"a file of root's", [](const fs::path& at) { ReplaceFile(at, "stale"), ::chmod(at.c_str(), 0644); }, true},
  };
  // Seven things in four places, the copy's own name and three temporary ones, make 28 cases.
  const std::string places[] = {std::string(KeyValueStore::kCopyName), "store.json.tmp", "store.json.last.tmp",
                                "store.json.2.tmp"};
  // Gives what went wrong, or nothing.
  const auto saveAndRestart = [&]() -> std::string {
    // Faults are returned as text rather than checked on the spot because this also runs in a
    // child process, which can pass on its outcome only as an exit code and output.
    try {
      {
        HeadlessApp app(settings);
        if (KeyValueStore::Get().GetString("coins") != "50") return "the stored coins were not read";
        KeyValueStore::Get().SetString("coins", "70");
        app.Step();
        try {
          KeyValueStore::Get().Save();
        } catch (const IoError& error) {
          return error.what();
        }
        app.End();
        if (!app.Log.Errors().empty()) return app.Log.Errors().front();
      }
      HeadlessApp app(settings);
      if (KeyValueStore::Get().GetString("coins") != "70") return "the change was lost";
      if (ReadFile(copy) != ReadFile(file)) return "the copy was not updated";
      return "";
    } catch (const std::exception& error) {
      return error.what();
    }
  };
  for (const std::string& place : places) {
    for (const auto& [what, make, forAnotherUser] : things) {
      const std::string name = fmt::format("{} as {}", what, place);
      RemovePath(data);
      ReplaceFile(file, stored);
      // When the thing takes the copy's place there is no good copy, and the file alone has to
      // supply the value.
      if (place != KeyValueStore::kCopyName) ReplaceFile(copy, stored);
      ReplaceFile(folder / "elsewhere", "someone else's");
      make(data / place);
      // A non-blocking open for reading succeeds at once on a FIFO and gives it a reader, so a
      // writer that opened it would neither wait nor fail but put its bytes there. On a dangling
      // link the open gives -1, hence the test before the close.
      const int fifoReader = ::open((data / place).c_str(), O_RDONLY | O_NONBLOCK);
      if (forAnotherUser && ::geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        // The folders and the two files must belong to that user, or it could replace nothing in
        // them. A thing at a temporary name is left with root.
        for (const fs::path& mine : {folder.Path(), data, file, copy}) ::chown(mine.c_str(), kNobody, kNobody);
        // Giving up root cannot be undone, so it happens in a child process, and the group goes
        // first because it could not be changed afterwards. Exit code 2 means that the switch
        // failed, 1 that the store did.
        EXPECT_EXIT(
            {
              if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::exit(2);
              const std::string fault = saveAndRestart();
              std::fputs(fault.c_str(), stderr);
              std::exit(fault.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << name;
      } else {
        EXPECT_EQ(saveAndRestart(), "") << name;
      }
      if (fifoReader >= 0) ::close(fifoReader);
      // A folder that was set aside must still have its content, and the empty one must have
      // gained none.
      if (place == KeyValueStore::kCopyName && fs::is_directory(fs::symlink_status(data / (place + ".damaged")))) {
        EXPECT_EQ(IsThere(data / (place + ".damaged/inside")), std::string_view(what) == "a folder") << name;
      }
      if (place != KeyValueStore::kCopyName && !forAnotherUser) {
        EXPECT_FALSE(IsThere(data / place)) << name << ": taken away at the start";
        // Folders are moved to the ".damaged" name, and both names ending in "folder" count as
        // such; links and FIFOs leave nothing there.
        EXPECT_EQ(FolderExists(data / (place + ".damaged")), fs::path(what).string().ends_with("folder")) << name;
      }
      EXPECT_EQ(ReadFile(folder / "elsewhere"), "someone else's") << name << ": what a link leads to is untouched";
    }
  }
}

// A damaged value may be whole in the copy; while the copy cannot be read, nothing is written over it.
TEST_F(Store, ADamagedValueWhoseCopyCannotBeReadStopsTheWrites) {
  const std::filesystem::path copy = settings.DataFolder / KeyValueStore::kCopyName;
  // This is sound JSON, so the start finds no fault. That the value is worthless is for its user
  // to tell, who then asks for the copy's.
  ReplaceFile(file, R"({"coins": "garbage"})");
  std::filesystem::create_symlink("/proc/self/mem", copy);  // a regular file whose read fails, as on a faulty disk
  HeadlessApp app(settings);
  KeyValueStore& store = KeyValueStore::Get();
  EXPECT_FALSE(store.IsUnreadable()) << "a copy that is not needed does not stop the writes";
  // The check accepts anything, so the empty answer comes from the copy that cannot be read. This
  // request is also what turns the writes off.
  EXPECT_EQ(store.TakeFromCopy("coins", [](std::string_view) { return true; }), std::nullopt);
  EXPECT_TRUE(store.IsUnreadable());
  store.SetString("coins", "0");
  EXPECT_THROW(store.Save(), IoError);
  app.End();
  EXPECT_EQ(ReadFile(file), R"({"coins": "garbage"})");
  EXPECT_TRUE(std::filesystem::is_symlink(copy));
}

// The copy's value replaces the damaged one only when it is whole itself.
TEST_F(Store, ACopiedValueIsTakenOnlyWhenItIsWhole) {
  const std::filesystem::path copy = settings.DataFolder / KeyValueStore::kCopyName;
  for (const bool whole : {true, false}) {
    RemovePath(settings.DataFolder);
    ReplaceFile(file, R"({"coins": "damaged"})");
    ReplaceFile(copy, R"({"coins": "copied"})");
    HeadlessApp app(settings);
    KeyValueStore& store = KeyValueStore::Get();
    std::string checked;
    const auto taken = store.TakeFromCopy("coins", [&](std::string_view value) {
      checked = value;
      return whole;
    });
    EXPECT_EQ(checked, "copied");
    EXPECT_EQ(taken, whole ? std::optional<std::string>("copied") : std::nullopt);
    EXPECT_EQ(store.GetString("coins"), whole ? "copied" : "damaged");
    // The check accepts anything, yet the second request gets nothing, even in the round where the
    // first value was declined.
    EXPECT_EQ(store.TakeFromCopy("coins", [](std::string_view) { return true; }), std::nullopt) << "only once";
  }
}

TEST_F(Store, AFailedWriteIsReportedAndTriedAgain) {
  HeadlessApp app(settings);
  KeyValueStore::Get().SetString("key", "precious");
  // With a regular file at the folder's path nothing can be created below it, whatever the user's
  // rights.
  ReplaceFile(settings.DataFolder, "a file where the folder should be");
  EXPECT_THROW(KeyValueStore::Get().Save(), IoError);
  ASSERT_TRUE(app.StepUntil([&] { return !app.Log.Errors().empty(); }));
  remove(settings.DataFolder);
  // Nothing sets the value again: the unwritten change has to be kept and tried once more when the
  // path is free.
  EXPECT_TRUE(app.StepUntil([&] { return FileHolds("precious"); }));
}

TEST_F(Store, AFileSizeLimitFailsTheWriteRatherThanEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto writeUnderTheLimit = [&] {
    // The soft limit of 0 is set before the application starts, so that any growth of a file
    // exceeds it. By default the system answers with the signal SIGXFSZ, which ends the process;
    // the store has to report an error instead.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
    HeadlessApp app(settings);
    KeyValueStore::Get().SetString("key", "value");
    try {
      KeyValueStore::Get().Save();
    } catch (const IoError& error) {
      const bool told = std::string_view(error.what()).find("too large") != std::string_view::npos;
      std::exit(told && ListFolder(settings.DataFolder).Files.empty() ? 0 : 1);  // nothing is left half written
    }
    std::exit(1);
  };
  // The limit holds for the whole process and would spoil later tests, hence the child. Death by a
  // signal is no exit with code 0, so it fails the test too.
  EXPECT_EXIT(writeUnderTheLimit(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pulselane
