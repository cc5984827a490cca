/*
 * Wraps the file primitives for whole-folder and whole-text work, and handles paths as plain
 * strings. Reading picks a decoder by the byte-order mark and hands back UTF-8. The path functions
 * build on a few small ones: MakePathStandard gives the common form, Combine joins parts, and
 * GetDirPath, AfterLast and GetFilePathWithoutExtention do the cutting. The text functions don't
 * touch the disk, so a path need not exist to be taken apart. Conversions between full and asset
 * paths go through projectPath.
 */
#include "framework/services/files/IOExtension.h"

#include <algorithm>
#include <bit>

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/files/Files.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/text/Utf8.h"
#include "engine/host/Application.h"
#include "framework/services/files/FileHelper.h"

namespace pulselane::IOExtension {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

/// An encoding other than UTF-8, known by its byte-order mark. The mark is one code unit long.
struct WideEncoding {
  std::string_view Mark;
  std::endian Order;
};

// The first mark begins with the third, so it has to be tried before it.
constexpr WideEncoding kWideEncodings[] = {{"\xFF\xFE\0\0"sv, std::endian::little},
                                           {"\0\0\xFE\xFF"sv, std::endian::big},
                                           {"\xFF\xFE"sv, std::endian::little},
                                           {"\xFE\xFF"sv, std::endian::big}};

bool IsHighSurrogate(char32_t unit) { return (unit & ~0x3FFU) == 0xD800; }
bool IsLowSurrogate(char32_t unit) { return (unit & ~0x3FFU) == 0xDC00; }

// Reads units as wide as the mark, 2 or 4 bytes, and joins surrogate pairs into single characters
// before encoding the result.
std::string ToUtf8(std::string_view bytes, const WideEncoding& encoding) {
  const std::size_t unitSize = encoding.Mark.size();
  std::u32string characters;
  for (bytes.remove_prefix(unitSize); bytes.size() >= unitSize; bytes.remove_prefix(unitSize)) {
    char32_t unit = 0;
    for (std::size_t i = 0; i < unitSize; ++i) {
      // The most significant byte is shifted in first. In little-endian order that is the last
      // byte of the unit, hence the index counted from its end.
      unit = unit << 8 | static_cast<unsigned char>(bytes[encoding.Order == std::endian::big ? i : unitSize - 1 - i]);
    }
    if (IsLowSurrogate(unit) && !characters.empty() && IsHighSurrogate(characters.back())) {
      // Each half carries ten bits. D83D followed by DE00 gives 0x10000 + (0x3D << 10 | 0x200),
      // which is 0x1F600. The high half was already stored as a character, so it is overwritten
      // here. A half without its partner stays as it is.
      characters.back() = 0x10000 + ((characters.back() & 0x3FFU) << 10 | (unit & 0x3FFU));
    } else {
      characters += unit;
    }
  }
  // Bytes left over are a unit cut short at the end of the text; one replacement character stands
  // for them.
  if (!bytes.empty()) characters += kReplacementCharacter;
  return EncodeUtf8(characters);
}

std::string WithSlashes(std::string_view path) { return Replace(path, "\\", "/"); }

// Without a separator rfind gives npos, and npos + 1 wraps to 0, so the whole text comes back.
std::string AfterLast(const std::string& text, char separator) { return text.substr(text.rfind(separator) + 1); }

}  // namespace

std::string CreateDirIfNotExists(const fs::path& dirFullPath) {
  CreateFolder(dirFullPath);
  return dirFullPath;
}

void MakeDirectoryExist(const fs::path& path) { CreateFolder(path); }

void MakeFileDirectoryExist(const fs::path& path) { CreateFolder(FolderOf(path)); }

void DeleteDirIfExists(const fs::path& dirFullPath) {
  if (FolderExists(dirFullPath)) RemovePath(dirFullPath);
}

// The folder itself is removed and made again, so it is missing for a moment between the two
// calls. A folder that did not exist is simply created.
void EmptyDirIfExists(const fs::path& dirFullPath) {
  DeleteDirIfExists(dirFullPath);
  CreateFolder(dirFullPath);
}

bool DeleteFileIfExists(const fs::path& fileFullPath) {
  if (!FileExists(fileFullPath)) return false;
  RemovePath(fileFullPath);
  return true;
}

// Kept on purpose: replaces the file in one step, where deleting it first would lose the old text to a write that
// fails.
void SaveText(std::string_view text, const fs::path& path) {
  RequireFolder(FolderOf(path));
  ReplaceFile(path, text);
}

std::string ReadText(const fs::path& fileFullPath) {
  const std::string bytes = ReadFile(fileFullPath);
  for (const WideEncoding& encoding : kWideEncodings) {
    if (bytes.starts_with(encoding.Mark)) return ToUtf8(bytes, encoding);
  }
  // With no wide mark the bytes are taken to be UTF-8 already, and a UTF-8 mark is dropped.
  return std::string(WithoutByteOrderMark(bytes));
}

std::vector<std::string> GetDirSubFilePathList(const fs::path& dirAbsPath, bool isRecursive, std::string_view suffix) {
  std::vector<std::string> paths;
  // The ending is lowered once and compared with the whole path, not just the name, so "b/c.txt"
  // can serve as a suffix. An empty suffix accepts every file.
  const auto consider = [&paths, ending = ToLower(suffix)](const fs::path& file) {
    if (ToLower(file.native()).ends_with(ending)) paths.push_back(file);
  };
  if (isRecursive) {
    FileHelper::DeepSearchDirFiles(dirAbsPath, consider);
  } else if (FolderExists(dirAbsPath)) {
    // The folder is made absolute so that this branch yields full paths, as the recursive search
    // does.
    std::ranges::for_each(ListFolder(fs::absolute(dirAbsPath)).Files, consider);
  }
  return paths;
}

std::vector<std::string> GetDirSubDirNameList(const fs::path& dirAbsPath) {
  std::vector<std::string> names;
  for (const fs::path& folder : ListFolder(dirAbsPath).Folders) names.push_back(folder.filename());
  return names;
}

std::string MakePathStandard(std::string_view path) { return WithSlashes(Trim(path)); }

std::string CombinePath(std::string_view selfPath, std::string_view toCombinePath) {
  // Appending an empty path with the operator would add a slash, making "a/" of "a", so an empty
  // second part is left out.
  return toCombinePath.empty() ? fs::path(selfPath) : fs::path(selfPath) / toCombinePath;
}

std::string Combine(std::initializer_list<std::string_view> paths) {
  std::string combined;
  for (const std::string_view path : paths) combined = CombinePath(combined, path);
  return MakePathStandard(combined);
}

// Kept on purpose: a ".." goes up from the last kept folder only, as going up from a ".." or a "." would lose a level
// of the path.
std::string Normalize(std::string_view path) {
  std::vector<std::string> kept;
  // "a/./b/../c" first becomes "a/b/../c"; then the ".." takes "b" away and "a/c" is left. In
  // "./../a" the "." is dropped and the ".." kept, which gives "../a".
  for (std::string& part : Split(Replace(path, "/./", "/"), '/')) {
    while (part == ".." && !kept.empty() && kept.back() == ".") kept.pop_back();  // "." is no folder to go up from
    if (part == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
    } else {
      kept.push_back(std::move(part));
    }
  }
  return WithSlashes(Join(kept, "/"));
}

std::string GetStreamPath(std::string_view fileName) {
  const Application& app = Application::Get();
  // On Android the folder is an address already: it lies inside the package.
  const std::string_view scheme = app.GetPlatform() == Platform::Android ? "" : "file://";
  return fmt::format("{}{}/{}", scheme, app.StreamingFolder().native(), fileName);
}

std::string projectPath() { return MakePathStandard(Application::ContentFolder().parent_path().native()); }

// With the project in "/p/app", "/p/app/x/y.png" becomes "x/y.png". Both sides are in standard
// form before the search, so backslashes in the argument don't prevent a match. A path that lacks
// the project folder is only standardised.
std::string ConvertAbstractToAssetPath(std::string_view path) {
  return MakePathStandard(Replace(MakePathStandard(path), projectPath() + "/", ""));
}

// A path that is already absolute comes back in standard form without the project folder, since
// Combine lets an absolute part replace what precedes it.
std::string ConvertAssetPathToAbstractPath(std::string_view path) {
  return Combine({projectPath(), MakePathStandard(path)});
}

std::string ConvertAbstractToAssetPathWithoutExtention(std::string_view path) {
  return GetFilePathWithoutExtention(ConvertAbstractToAssetPath(path));
}

std::string ConvertAssetPathToAbstractPathWithoutExtention(std::string_view path) {
  return GetFilePathWithoutExtention(ConvertAssetPathToAbstractPath(path));
}

std::string GetPathParentFolder(std::string_view path) { return fs::path(path).parent_path(); }

std::string GetDirectoryName(std::string_view fileName) {
  std::string folder = GetDirPath(Trim(fileName));
  if (folder.empty()) throw ArgumentOutOfRangeError(fmt::format("The path \"{}\" names no folder.", fileName));
  // GetDirPath ends a non-empty result with a slash, so "a/b/" becomes "a/b" here.
  folder.pop_back();
  return folder;
}

std::string GetDirPath(std::string_view absOrAssetsPath) {
  const std::string path = WithSlashes(absOrAssetsPath);
  return path.substr(0, path.rfind('/') + 1);
}

std::string GetLastDirName(std::string_view absOrAssetsPath) {
  std::string path = WithSlashes(absOrAssetsPath);
  // Without this, "a/b/c/" would have nothing after its last slash and give an empty name.
  if (path.ends_with('/')) path.pop_back();
  return AfterLast(path, '/');
}

std::string GetFileName(std::string_view absOrAssetsPath) { return AfterLast(WithSlashes(absOrAssetsPath), '/'); }

std::string GetFileName(std::string_view path, char separator) { return AfterLast(MakePathStandard(path), separator); }

// The folders are cut off first, so a dot in a folder's name doesn't count as the start of an
// extension: "a.b/c" gives "c".
std::string GetFileNameWithoutExtend(std::string_view absOrAssetsPath) {
  return GetFilePathWithoutExtention(GetFileName(absOrAssetsPath));
}

std::string GetFileNameWithoutExtention(std::string_view fileName, char separator) {
  return GetFilePathWithoutExtention(GetFileName(fileName, separator));
}

std::string GetFilePathWithoutExtention(std::string_view fileName) {
  return std::string(fileName.substr(0, fileName.rfind('.')));
}

std::string GetFileExtendName(std::string_view absOrAssetsPath) {
  // With no dot rfind gives npos, and substr throws for a start beyond the end. Capping the start
  // at the size gives an empty extension instead.
  return std::string(absOrAssetsPath.substr(std::min(absOrAssetsPath.rfind('.'), absOrAssetsPath.size())));
}

// Creates and deletes a file and its folder, logging after each deletion whether the thing is
// still there. It removes "TestFolder" from the data folder even if that existed before the call.
void Example() {
  const fs::path folder = CreateDirIfNotExists(Application::Get().DataFolder() / "TestFolder");
  const fs::path file = folder / "test.txt";
  SaveText("", file);
  Debug::Log(BoolText(FileExists(file)));
  DeleteFileIfExists(file);
  Debug::Log(BoolText(FileExists(file)));
  DeleteDirIfExists(folder);
  Debug::Log(BoolText(FolderExists(folder)));
}

}  // namespace pulselane::IOExtension
