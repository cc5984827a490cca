#include "framework/services/files/FileHelper.h"

#include <fmt/format.h>
#include <fnmatch.h>

#include "base/Error.h"
#include "base/files/Files.h"
#include "base/text/Strings.h"
#include "framework/services/text/StringExtention.h"

namespace pulselane::FileHelper {

namespace fs = std::filesystem;

namespace {

bool Matches(const fs::path& file, std::string_view pattern) {
  // To the system's matcher a bracket opens a set of characters; here it stands for itself.
  const std::string wildcard = Replace(pattern, "[", "[[]");
  return fnmatch(wildcard.c_str(), file.filename().c_str(), FNM_NOESCAPE) == 0;
}

}  // namespace

void DeepSearchDirFiles(const fs::path& dirPath, const std::function<void(const fs::path&)>& action,
                        std::string_view pattern) {
  if (!FolderExists(dirPath)) return;
  const FolderContent content = ListFolder(fs::absolute(dirPath));
  for (const fs::path& file : content.Files) {
    if (action && Matches(file, pattern)) action(file);
  }
  for (const fs::path& folder : content.Folders) DeepSearchDirFiles(folder, action, "*");
}

void DeepSearchDirFiles(const fs::path& dirPath, std::vector<std::string>& fileNames, std::string_view pattern) {
  const FolderContent content = ListFolder(fs::absolute(dirPath));
  for (const fs::path& file : content.Files) {
    if (Matches(file, pattern)) fileNames.push_back(file);
  }
  for (const fs::path& folder : content.Folders) DeepSearchDirFiles(folder, fileNames, pattern);
}

void CopyFileStreaming(const fs::path& from, const fs::path& to) {
  RequireFolder(FolderOf(to));
  // Kept on purpose: through a file beside `to`, renamed onto it when whole, so a failed copy leaves `to` whole.
  CopyFile(from, to);
}

std::string GetRelativePath(std::optional<std::string_view> currentPath,
                            std::optional<std::string_view> fromDirectory) {
  if (!fromDirectory) throw ArgumentNullError("fromDirectory");
  if (!currentPath) throw ArgumentNullError("currentPath");
  if (fromDirectory->empty()) throw ArgumentError("The folder cannot be empty.");
  if (!Contains(*currentPath, *fromDirectory)) {
    throw Error(fmt::format("路径出错 {}   {}", *currentPath, *fromDirectory));
  }
  // Kept on purpose: the first occurrence only, where removing every one would make "x//c" of "a/b/x/a/b/c" from "a/b".
  std::string relative = StringExtention::ReplaceFirst(*currentPath, *fromDirectory, "");
  if (relative.starts_with('/') || relative.starts_with('\\')) relative.erase(0, 1);
  return relative;
}

}  // namespace pulselane::FileHelper
