#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Searching folder trees, copying files and shortening paths.
namespace pulselane::FileHelper {

/// Reports every file in the tree whose name matches the wildcard `pattern` ("*" and "?"), a folder's own files before
/// those of its subfolders. A missing folder has no files.
void DeepSearchDirFiles(const std::filesystem::path& dirPath,
                        const std::function<void(const std::filesystem::path&)>& action,
                        std::string_view pattern = "*");

/// Appends the same files to a list, but throws `FileNotFoundError` for a missing folder.
void DeepSearchDirFiles(const std::filesystem::path& dirPath, std::vector<std::string>& fileNames,
                        std::string_view pattern = "*");

/// The folder of `to` must exist. A failed copy leaves `to` as it was.
void CopyFileStreaming(const std::filesystem::path& from, const std::filesystem::path& to);

/// `currentPath` without the first occurrence of the folder, and without a separator that then leads it. Throws when
/// the path does not contain the folder.
std::string GetRelativePath(std::optional<std::string_view> currentPath, std::optional<std::string_view> fromDirectory);

}  // namespace pulselane::FileHelper
