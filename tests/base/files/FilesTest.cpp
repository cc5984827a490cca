#include <gmock/gmock.h>

#include "base/files/Files.h"
#include "base/files/TemporaryFolder.h"

namespace pulselane {
namespace {

namespace fs = std::filesystem;

auto EntryCount(const TemporaryFolder& folder) { return std::distance(fs::directory_iterator(folder.Path()), {}); }

TEST(Files, ReadsBackWhatReplacedTheFile) {
  const TemporaryFolder folder;
  const fs::path file = folder / "new/deep/a.bin";
  ReplaceFile(file, "a much longer first content");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ReplaceFile(file, Bytes{0, 255});
  AppendToFile(file, "\n");
  EXPECT_EQ(ReadFileBytes(file), (Bytes{0, 255, '\n'}));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  EXPECT_THAT(ReadFile("/proc/self/status"), testing::HasSubstr("Threads:")) << "a file that reports no size";
  EXPECT_THROW(ReadFile(folder / "missing"), FileNotFoundError);
  EXPECT_THROW(ReadFile(folder.Path()), IoError);
}

TEST(Files, OnlyACommittedReplacementTouchesTheTarget) {
  const TemporaryFolder folder;
  ReplaceFile(folder / "a", "old");
  {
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
  EXPECT_THROW(ReplaceFile(folder / "taken", "text"), IoError);
  EXPECT_EQ(EntryCount(folder), 2) << "no temporary file stays behind";
}

TEST(Files, ANameCannotLeaveItsFolder) {
  for (const char* name : {"a", "a/b.txt", "..a", "a..b/c.."}) EXPECT_EQ(PathInside("/f", name), fs::path("/f") / name);
  for (const char* name : {"", "..", "../a", "a/../../b", "/etc/passwd", "..\\a"}) {
    EXPECT_THROW(PathInside("/f", name), ArgumentError) << name;
  }
  EXPECT_FALSE(StaysInsideFolder(std::string_view("..\0a", 4)));
}

}  // namespace
}  // namespace pulselane
