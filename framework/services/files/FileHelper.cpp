#include "framework/services/files/FileHelper.h"

#include <fmt/format.h>
#include <fnmatch.h>

#include "base/Error.h"
#include "base/files/Files.h"
#include "base/text/Strings.h"
#include "framework/services/text/StringExtention.h"

namespace pulselane::FileHelper {

namespace fs = std::filesystem;

void DeepSearchDirFiles(const fs::path& dirPath, const std::function<void(const fs::path&)>& action,
                        std::string_view pattern) {
  if (!action || !FolderExists(dirPath)) return;
  // To the system's matcher a bracket opens a set of characters; here it stands for itself.
  const std::string wildcard = Replace(pattern, "[", "[[]");
  const FolderContent content = ListFolder(fs::absolute(dirPath));
  for (const fs::path& file : content.Files) {
    if (fnmatch(wildcard.c_str(), file.filename().c_str(), FNM_NOESCAPE) == 0) action(file);
  }
  for (const fs::path& folder : content.Folders) DeepSearchDirFiles(folder, action, pattern);
}

void DeepSearchDirFiles(const fs::path& dirPath, std::vector<std::string>& fileNames, std::string_view pattern) {
  RequireFolder(dirPath);
  const auto append = [&](const fs::path& file) { fileNames.push_back(file); };
  DeepSearchDirFiles(dirPath, append, pattern);
}

void CopyFileStreaming(const fs::path& from, const fs::path& to) {
  RequireFolder(FolderOf(to));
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
  std::string relative = StringExtention::ReplaceFirst(*currentPath, *fromDirectory, "");
  if (relative.starts_with('/') || relative.starts_with('\\')) relative.erase(0, 1);
  return relative;
}

}  // namespace pulselane::FileHelper
