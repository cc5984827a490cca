#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Searching folder trees, copying files and shortening paths.
namespace pulselane::FileHelper {

/// Reports the files of the folder whose names match the wildcard `pattern` ("*" and "?"), and then every file of each
/// subfolder, whatever the pattern: below the top the search is for "*". A missing folder has no files.
void DeepSearchDirFiles(const std::filesystem::path& dirPath,
                        const std::function<void(const std::filesystem::path&)>& action,
                        std::string_view pattern = "*");

/// Appends the path of every file in the tree whose name matches `pattern`, at every depth, a folder's own files
/// before those of its subfolders. Throws `FileNotFoundError` for a missing folder.
void DeepSearchDirFiles(const std::filesystem::path& dirPath, std::vector<std::string>& fileNames,
                        std::string_view pattern = "*");

/// The folder of `to` must exist. The copy replaces `to` in one step once it is whole, so a failed copy leaves `to` as
/// it was rather than cut short.
void CopyFileStreaming(const std::filesystem::path& from, const std::filesystem::path& to);

/// `currentPath` without the first occurrence of the folder, and without a separator that then leads it. Throws when
/// the path does not contain the folder. Only the first occurrence goes: removing each would join the parts around a
/// later one ("a/b/x/a/b/c" from "a/b" would give "x//c").
std::string GetRelativePath(std::optional<std::string_view> currentPath, std::optional<std::string_view> fromDirectory);

}  // namespace pulselane::FileHelper
