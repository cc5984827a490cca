#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/Routine.h"
#include "framework/asynchronous/ProgressResult.h"
#include "framework/services/download/ProgressInfo.h"

namespace pulselane {

/// One file of a batch. Kept on purpose: it is a value, so the sizes that a batch finds are in the entries of its
/// result, not in the caller's.
struct ResourceInfo {
  /// The web address.
  std::string Path;
  /// The local target.
  std::filesystem::path FileInfo;
  /// Negative while it is not known.
  std::int64_t FileSize = -1;
};

/// A download under way. Cancelling it stops the transfer.
using FileDownload = std::shared_ptr<IProgressResult<ProgressInfo, std::filesystem::path>>;
/// The same for several files.
using BatchDownload = std::shared_ptr<IProgressResult<ProgressInfo, std::vector<ResourceInfo>>>;

/// Fetches web addresses into local files. A target is replaced only by a whole body, and in one step. Downloads go on
/// when their downloader has gone.
class IFileDownloader {
 public:
  virtual ~IFileDownloader() = default;

  /// Fails with a `TimeoutError` after `overtimeTime` seconds of game time, unless the body has all come and is being
  /// moved onto the target. `fileName` may start with "file:///".
  virtual FileDownload DownloadFileAsync(const std::string& path, const std::string& fileName, float overtimeTime) = 0;
  virtual FileDownload DownloadFileAsync(const std::string& path, const std::filesystem::path& fileInfo,
                                         float overtimeTime) = 0;
  /// Fetches the targets that do not exist yet, without a time-out. The first failure ends the batch.
  virtual BatchDownload DownloadFileAsync(std::vector<ResourceInfo> infos) = 0;
};

/// What downloaders have in common, whatever carries their bytes.
class FileDownloaderBase : public IFileDownloader {
 public:
  explicit FileDownloaderBase(std::optional<int> maxTaskCount = std::nullopt);
  /// A copy has a count of its own, which its batches follow, and so does the original.
  FileDownloaderBase(const FileDownloaderBase& other) : maxTaskCount_(std::make_shared<int>(*other.maxTaskCount_)) {}
  FileDownloaderBase& operator=(const FileDownloaderBase& other) {
    *maxTaskCount_ = *other.maxTaskCount_;
    return *this;
  }

  /// How many requests of a batch run at once.
  virtual int MaxTaskCount() const { return *maxTaskCount_; }
  /// Zero or less stands for twice the number of processors. A batch under way follows the change.
  virtual void SetMaxTaskCount(int count);

  using IFileDownloader::DownloadFileAsync;
  FileDownload DownloadFileAsync(const std::string& path, const std::string& fileName, float overtimeTime) override;

 protected:
  /// Kept on purpose: a batch reads the count that the setter stored from here, as it may outlive its downloader.
  std::shared_ptr<const int> SharedMaxTaskCount() const { return maxTaskCount_; }

 private:
  std::shared_ptr<int> maxTaskCount_;
};

/// Downloads through the engine's web requests.
class WebRequestFileDownloader : public FileDownloaderBase {
 public:
  using FileDownloaderBase::DownloadFileAsync;
  FileDownload DownloadFileAsync(const std::string& path, const std::filesystem::path& fileInfo,
                                 float overtimeTime) override;
  BatchDownload DownloadFileAsync(std::vector<ResourceInfo> infos) override;

 protected:
  /// The routines that fill the promises. They outlive the downloader, so they must not refer to it.
  virtual Routine DoDownloadFileAsync(std::string path, std::filesystem::path fileInfo, FileDownload promise,
                                      float overtimeTime);
  virtual Routine DoDownloadFileAsync(std::vector<ResourceInfo> infos, BatchDownload promise);
};

}  // namespace pulselane
