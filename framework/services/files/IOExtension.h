#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// Everyday work on files and folders, which fails with `IoError`, and on paths as texts with "/" between their parts.
namespace pulselane::IOExtension {

/// Returns the path.
std::string CreateDirIfNotExists(const std::filesystem::path& dirFullPath);
void MakeDirectoryExist(const std::filesystem::path& path);
/// Creates the folder that would hold the file.
void MakeFileDirectoryExist(const std::filesystem::path& path);
void DeleteDirIfExists(const std::filesystem::path& dirFullPath);
/// Afterwards the folder exists and is empty.
void EmptyDirIfExists(const std::filesystem::path& dirFullPath);
/// Whether there was a file to delete.
bool DeleteFileIfExists(const std::filesystem::path& fileFullPath);

/// Replaces the file in one step, so a failure keeps the old content. Its folder must exist.
void SaveText(std::string_view text, const std::filesystem::path& path);
/// The file as UTF-8. A byte-order mark may declare it to be UTF-16 or UTF-32, and is not part of the result.
std::string ReadText(const std::filesystem::path& fileFullPath);

/// The full paths that end with `suffix` in any case, a folder's own files before those of its subfolders. A missing
/// folder has no files.
std::vector<std::string> GetDirSubFilePathList(const std::filesystem::path& dirAbsPath, bool isRecursive = true,
                                               std::string_view suffix = {});
std::vector<std::string> GetDirSubDirNameList(const std::filesystem::path& dirAbsPath);

/// Trimmed, and with slashes for backslashes.
std::string MakePathStandard(std::string_view path);
/// An absolute second path stands alone.
std::string CombinePath(std::string_view selfPath, std::string_view toCombinePath);
/// All the paths combined, in standard form.
std::string Combine(std::initializer_list<std::string_view> paths);
/// Resolves "." and ".." parts as text. Leading ".." parts stay, and a "." before a ".." goes first: a ".." never takes
/// away another "..", which would make "a" of "../../a".
std::string Normalize(std::string_view path);

/// The address of a file in the streaming-asset folder.
std::string GetStreamPath(std::string_view fileName);
/// The folder that holds the built content. Asset paths are relative to it.
std::string projectPath();
std::string ConvertAbstractToAssetPath(std::string_view path);
std::string ConvertAssetPathToAbstractPath(std::string_view path);
std::string ConvertAbstractToAssetPathWithoutExtention(std::string_view path);
std::string ConvertAssetPathToAbstractPathWithoutExtention(std::string_view path);

/// "a/b" of "a/b/c.txt"; empty for a path of one part.
std::string GetPathParentFolder(std::string_view path);
/// "a/b" of "a/b/c.txt". Throws `ArgumentOutOfRangeError` for a path of one part.
std::string GetDirectoryName(std::string_view fileName);
/// "a/b/" of "a/b/c.txt".
std::string GetDirPath(std::string_view absOrAssetsPath);
/// "c" of "a/b/c" and of "a/b/c/".
std::string GetLastDirName(std::string_view absOrAssetsPath);

/// "c.txt" of "a/b/c.txt". The forms with a separator trim the path first.
std::string GetFileName(std::string_view absOrAssetsPath);
std::string GetFileName(std::string_view path, char separator);
/// "c" of "a/b/c.txt".
std::string GetFileNameWithoutExtend(std::string_view absOrAssetsPath);
std::string GetFileNameWithoutExtention(std::string_view fileName, char separator = '/');
/// "a/b/c" of "a/b/c.txt".
std::string GetFilePathWithoutExtention(std::string_view fileName);
/// ".txt" of "a/b/c.txt".
std::string GetFileExtendName(std::string_view absOrAssetsPath);

void Example();

}  // namespace pulselane::IOExtension
