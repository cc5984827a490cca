#include <gmock/gmock.h>

#include "base/files/Files.h"
#include "framework/services/files/FileHelper.h"
#include "framework/services/files/IOExtension.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane::IOExtension {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(PathTexts, AreTakenApartAndPutTogether) {
  const std::pair<std::string, const char*> cases[] = {{Normalize("a/./b/../c"), "a/c"},
                                                       {Normalize("../../a"), "../../a"},
                                                       {Normalize("./../a"), "../a"},
                                                       {Normalize("a/../../b\\c"), "../b/c"},
                                                       {Combine({"a", "", "b\\c "}), "a/b/c"},
                                                       {CombinePath("a", "/b"), "/b"},
                                                       {GetDirPath("a\\b/c.txt"), "a/b/"},
                                                       {GetDirectoryName("a/b/c.txt"), "a/b"},
                                                       {GetLastDirName("a/b/c/"), "c"},
                                                       {GetFileExtendName("a/b.tar.gz"), ".gz"},
                                                       {GetFileExtendName("a/b"), ""},
                                                       {GetFileNameWithoutExtend("a.b\\c"), "c"},
                                                       {GetFileNameWithoutExtention(" a:b.c.d", ':'), "b.c"},
                                                       {ConvertAbstractToAssetPath(projectPath() + "\\a/b"), "a/b"},
                                                       {FileHelper::GetRelativePath("a/b/x/a/b/c", "a/b"), "x/a/b/c"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
  EXPECT_THROW(GetDirectoryName("c.txt"), ArgumentOutOfRangeError);
  EXPECT_THROW(FileHelper::GetRelativePath("a", std::nullopt), ArgumentNullError);
  EXPECT_THAT([] { FileHelper::GetRelativePath("a", "b"); }, testing::ThrowsMessage<Error>("路径出错 a   b"));
}

TEST(PathTexts, AStreamPathIsAnAddressExceptOnAndroid) {
  for (const auto& [platform, path] : {std::pair(Platform::Linux, "file:///s/a"), {Platform::Android, "/s/a"}}) {
    HeadlessApp app({.StreamingFolder = "/s", .ReportedPlatform = platform});
    EXPECT_EQ(GetStreamPath("a"), path);
  }
}

TEST(TextFiles, AreReadInTheEncodingOfTheirMark) {
  const TemporaryFolder folder;
  for (const std::string_view bytes : {"a🎵"sv, "\xEF\xBB\xBF\x61🎵"sv, "\xFF\xFE\x61\0\x3C\xD8\xB5\xDF"sv,
                                       "\xFE\xFF\0a\xD8\x3C\xDF\xB5"sv, "\xFF\xFE\0\0a\0\0\0\xB5\xF3\x01\0"sv}) {
    SaveText(bytes, folder / "text");
    EXPECT_EQ(ReadText(folder / "text"), "a🎵");
  }
  EXPECT_THROW(SaveText("a", folder / "missing/text"), FileNotFoundError);
}

TEST(FileSearch, FiltersTheTopOnlyForAnActionAndEveryDepthForAList) {
  const TemporaryFolder folder;
  for (const char* name : {"z[1].txt", "z.bin", "sub/a.txt", "sub/a.bin"}) ReplaceFile(folder / name, "");
  std::filesystem::create_directory_symlink(folder.Path(), folder / "sub/loop");
  const std::string top = folder / "z[1].txt";
  const std::string below = folder / "sub/a.txt";
  const std::string belowBin = folder / "sub/a.bin";

  std::vector<std::string> found;
  const auto note = [&](const std::filesystem::path& file) { found.push_back(file); };
  FileHelper::DeepSearchDirFiles(folder.Path(), note, "*.txt");
  FileHelper::DeepSearchDirFiles(folder.Path(), found, "?[1]*");
  FileHelper::DeepSearchDirFiles(folder / "missing", note);
  EXPECT_THAT(found, ElementsAre(top, belowBin, below, top));
  EXPECT_THROW(FileHelper::DeepSearchDirFiles(folder / "missing", found), FileNotFoundError);

  EXPECT_THAT(GetDirSubFilePathList(folder.Path(), true, ".TXT"), ElementsAre(top, below));
  EXPECT_THAT(GetDirSubFilePathList(folder.Path(), false, ".TXT"), ElementsAre(top));
  EXPECT_THAT(GetDirSubDirNameList(folder.Path()), ElementsAre("sub"));

  EXPECT_FALSE(DeleteFileIfExists(folder / "sub"));
  EmptyDirIfExists(folder / "sub");
  EXPECT_THAT(ListFolder(folder / "sub").Files, IsEmpty());
  EXPECT_TRUE(DeleteFileIfExists(top));
}

TEST(FileCopy, NeverLosesTheSourceOrAnUntouchedTarget) {
  const TemporaryFolder folder;
  const std::string content(100'000, 'x');
  ReplaceFile(folder / "a", content);
  ReplaceFile(folder / "b", content + "longer");
  FileHelper::CopyFileStreaming(folder / "a", folder / "./a");
  FileHelper::CopyFileStreaming(folder / "a", folder / "b");
  EXPECT_THROW(FileHelper::CopyFileStreaming(folder / "missing", folder / "b"), FileNotFoundError);
  EXPECT_TRUE(ReadFile(folder / "b") == content);
}

}  // namespace
}  // namespace pulselane::IOExtension
