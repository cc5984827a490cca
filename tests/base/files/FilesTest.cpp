/*
 * Works on real files in a temporary folder to pin down how files are read, replaced and appended
 * to. A replacement is written under a temporary name beside its target and takes the target's
 * place at Commit; the tests look at the folder before, between and after these steps. Links,
 * FIFOs, devices and folders stand in for whatever else may lie at a path. The last test covers
 * names that would lead out of a folder.
 */
#include <functional>

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "base/files/Files.h"
#include "base/files/TemporaryFolder.h"

namespace pulselane {
namespace {

namespace fs = std::filesystem;

// Counts the folder's direct entries without descending into subfolders.
auto EntryCount(const TemporaryFolder& folder) { return std::distance(fs::directory_iterator(folder.Path()), {}); }

TEST(Files, ReadsBackWhatReplacedTheFile) {
  const TemporaryFolder folder;
  const fs::path file = folder / "new/deep/a.bin";
  ReplaceFile(file, "a much longer first content");
  // Narrowed rights let the test see that a replacement takes over those of the file it replaces.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  // The new content is far shorter than the old, so any rest of the old one would show. The bytes
  // 0 and 255 show that it is not handled as text.
  ReplaceFile(file, Bytes{0, 255});
  AppendToFile(file, "\n");
  EXPECT_EQ(ReadFileBytes(file), (Bytes{0, 255, '\n'}));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  EXPECT_THAT(ReadFile("/proc/self/status"), testing::HasSubstr("Threads:")) << "a file that reports no size";
  EXPECT_THROW(ReadFile(folder / "missing"), FileNotFoundError);
  EXPECT_THROW(ReadFile(folder.Path()), IoError);
}

// Without a limit and without O_NONBLOCK, a FIFO would hold the reader until a writer came, and a device would be read
// until the memory ran out.
TEST(Files, OnlyARegularFileWithinItsLimitIsRead) {
  const TemporaryFolder folder;
  ReplaceFile(folder / "ten", "0123456789");
  // The limit is inclusive: ten bytes pass a limit of 10 and fail one of 9.
  EXPECT_EQ(ReadFile(folder / "ten", 10), "0123456789");
  EXPECT_THAT([&] { ReadFile(folder / "ten", 9); }, testing::ThrowsMessage<FormatError>(testing::HasSubstr("9 bytes")));
  EXPECT_THROW(ReadFile("/proc/self/status", 10), FormatError) << "a file that reports no size is held to it too";

  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder / "zero");
  for (const char* name : {"fifo", "zero"}) {
    EXPECT_THAT([&] { ReadFile(folder / name); }, testing::ThrowsMessage<IoError>(testing::HasSubstr("not a regular")))
        << name;
  }
  // The link itself is replaced and not written through, so a regular file of that name is left
  // and the device is untouched.
  ReplaceFile(folder / "zero", "mine");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "zero")));
  EXPECT_EQ(fs::status(folder / "zero").permissions() & fs::perms::others_write, fs::perms::none)
      << "a file that replaces a link to a device takes none of its rights";
}

TEST(Files, OnlyACommittedReplacementTouchesTheTarget) {
  const TemporaryFolder folder;
  ReplaceFile(folder / "a", "old");
  {
    // Both replacements are open at once for the same target, so they must not share a temporary
    // file. This one is never committed and goes with its scope.
    FileReplacement abandoned(folder / "a");
    FileReplacement finished(folder / "a");
    finished.Write("ne");
    abandoned.Write("half");
    finished.Write("w");
    EXPECT_EQ(ReadFile(folder / "a"), "old");
    finished.Commit();
  }
  EXPECT_EQ(ReadFile(folder / "a"), "new");

  fs::create_directory(folder / "taken");
  // A file cannot take the place of a folder, so the replacement fails after it has begun. The two
  // entries counted next are "a" and "taken".
  EXPECT_THROW(ReplaceFile(folder / "taken", "text"), IoError);
  EXPECT_EQ(EntryCount(folder), 2) << "no temporary file stays behind";
}

// A crash, a hand or a run as another user may leave anything at a temporary name. None of it holds or stops a
// replacement, and the clean-up takes it away; a folder is only set aside. A FIFO without a reader would hold a writer
// that opened it plainly.
TEST(Files, NothingAtATemporaryNameHoldsOrStopsAReplacement) {
  const TemporaryFolder folder;
  const struct {
    const char* What;
    std::function<void(const fs::path&)> Make;
  } cases[] = {
      {"a folder", [](const fs::path& at) { ReplaceFile(at / "inside", "kept"); }},
      {"a link to a file", [&](const fs::path& at) { fs::create_symlink(folder / "other", at); }},
      {"a dangling link", [&](const fs::path& at) { fs::create_symlink(folder / "nowhere", at); }},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"a file without rights",
       [](const fs::path& at) { ReplaceFile(at, "stale"), fs::permissions(at, fs::perms::none); }},
  };
  for (const auto& [what, make] : cases) {
    for (const char* name : {"a.tmp", "a.2.tmp"}) {
      // Folders set aside in an earlier round are removed first; otherwise the check for the
      // inside file could find an old one.
      fs::remove_all(folder / "a.tmp.damaged");
      fs::remove_all(folder / "a.2.tmp.damaged");
      ReplaceFile(folder / "other", "someone else's");
      ReplaceFile(folder / "a", "old");
      // The obstacle is made only after "a" has its old content, so the replacement on the next
      // line is the first to meet it.
      make(folder / name);
      ReplaceFile(folder / "a", "new");
      EXPECT_EQ(ReadFile(folder / "a"), "new") << what << " as " << name;
      RemoveLeftoverTemporaries(folder / "a");
      EXPECT_FALSE(IsThere(folder / name)) << what << " as " << name;
      EXPECT_EQ(IsThere(folder / name / "inside"), false) << what << " as " << name;
      // The view compares the text; comparing the bare pointers would not. Just the folder case
      // has an inside file to find again under the .damaged name.
      EXPECT_EQ(FileExists(folder / (std::string(name) + ".damaged/inside")), std::string_view(what) == "a folder")
          << what << " as " << name;
      EXPECT_EQ(ReadFile(folder / "other"), "someone else's") << what << ": what a link leads to stays";
    }
  }
  ASSERT_EQ(::mkfifo((folder / "log").c_str(), 0600), 0);
  EXPECT_THROW(AppendToFile(folder / "log", "line"), IoError) << "and is not waited on";
}

TEST(Files, ANameCannotLeaveItsFolder) {
  // Two dots do harm only as a whole path segment, so "..a" and "c.." are ordinary names. A
  // backslash counts as a separator too, as "..\\a" below shows.
  for (const char* name : {"a", "a/b.txt", "..a", "a..b/c.."}) EXPECT_EQ(PathInside("/f", name), fs::path("/f") / name);
  for (const char* name : {"", "..", "../a", "a/../../b", "/etc/passwd", "..\\a"}) {
    EXPECT_THROW(PathInside("/f", name), ArgumentError) << name;
  }
  // The explicit length keeps the zero byte in the view. A C function would stop there and see
  // "..", the parent folder.
  EXPECT_FALSE(StaysInsideFolder(std::string_view("..\0a", 4)));
}

}  // namespace
}  // namespace pulselane
