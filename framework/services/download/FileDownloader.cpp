#include "framework/services/download/FileDownloader.h"

#include <algorithm>
#include <list>
#include <thread>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "engine/host/Clock.h"
#include "engine/net/WebRequest.h"
#include "framework/core/FApplication.h"
#include "framework/execution/Executors.h"
#include "framework/services/download/DownloadFileHandler.h"
#include "framework/services/log/Log.h"
#include "framework/services/text/StringExtention.h"

namespace pulselane {
namespace {

namespace fs = std::filesystem;

/// A request that is aborted when the routine that holds it ends or is stopped.
class ScopedRequest {
 public:
  explicit ScopedRequest(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
  ScopedRequest(const std::string& url, const fs::path& target)
      : request_(WebRequest::Get(url, std::make_shared<DownloadFileHandler>(target))) {}
  ScopedRequest(const ScopedRequest&) = delete;
  ScopedRequest& operator=(const ScopedRequest&) = delete;
  ~ScopedRequest() { request_->Abort(); }

  WebRequest* operator->() const { return request_.get(); }

 private:
  std::shared_ptr<WebRequest> request_;
};

Routine DownloadOne(std::string url, fs::path target, FileDownload promise, float timeLimit) {
  ProgressInfo progress;
  progress.TotalCount = 1;
  const auto report = [&](std::int64_t totalSize, std::int64_t completedSize) {
    progress.SetTotalSize(totalSize);
    progress.SetCompletedSize(completedSize);
    progress.OnUpdate();
    promise->UpdateProgress(progress);
  };

  const ScopedRequest request(url, target);
  for (float elapsed = 0; !request->IsDone();) {
    // Kept on purpose: the announced length is the total, as an estimate from the fraction done is off while little
    // has come.
    report(std::max<std::int64_t>(request->ContentLength(), 0), request->DownloadedBytes());
    elapsed += Clock::DeltaTime();
    // Kept on purpose: a file that is already being moved into place is past timing out, as failing then would report
    // a failure for a file that arrives. The request is done only once the file stands at its target.
    if (elapsed > timeLimit && request->Abort()) {
      promise->SetException(TimeoutError(fmt::format("The download of {} has timed out.", url)));
      co_return;
    }
    co_yield NextFrame;
  }
  // Kept on purpose: a move onto the target that failed ends the download here, rather than leave it waiting for its
  // time-out.
  if (request->Failed()) {
    promise->SetException(IoError(request->ErrorMessage()));
    co_return;
  }
  progress.CompletedCount = 1;
  // Kept on purpose: the total of a finished download is what came, also when no length was announced, where 0 of 0
  // would say that nothing did.
  report(request->DownloadedBytes(), request->DownloadedBytes());
  promise->SetResult(target);
}

/// The running requests of a batch, and the sum of their progress.
class Batch {
 public:
  Batch(const std::vector<ResourceInfo>& infos, BatchDownload promise, std::shared_ptr<const int> maxTaskCount)
      : promise_(std::move(promise)), maxTaskCount_(std::move(maxTaskCount)) {
    std::int64_t totalSize = 0;
    for (const ResourceInfo& info : infos) {
      totalSize += info.FileSize;
      // Only a regular file counts as there: a folder in its place is no download.
      if (FileExists(info.FileInfo)) {
        finishedSize_ += info.FileSize;
      } else {
        missing_.push_back(&info);
      }
    }
    progress_ = ProgressInfo(totalSize, finishedSize_);
    progress_.TotalCount = static_cast<int>(infos.size());
    progress_.CompletedCount = static_cast<int>(infos.size() - missing_.size());
    progress_.OnUpdate();
  }

  bool HasWork() const { return !missing_.empty() || !running_.empty(); }

  /// Up to the downloader's `MaxTaskCount` as it is now, so that a change applies to a batch under way.
  void Start() {
    const auto count = static_cast<size_t>(*maxTaskCount_);
    for (; running_.size() < count && !missing_.empty(); missing_.pop_front()) running_.emplace_back(*missing_.front());
  }

  /// Takes out the finished requests, the latest started first, and reports. False when one has failed, and with it
  /// the batch.
  bool Check() {
    std::int64_t runningSize = 0;
    for (auto job = running_.end(); job != running_.begin();) {
      --job;
      if (job->Request->Failed()) {
        Fail(job->Info, job->Request->ErrorMessage());
        return false;
      }
      if (job->Request->IsDone()) {
        ++progress_.CompletedCount;
        finishedSize_ += job->Info.FileSize;
        job = running_.erase(job);
      } else {
        runningSize += std::max<std::int64_t>(job->Request->DownloadedBytes(), 0);
      }
    }
    progress_.SetCompletedSize(finishedSize_ + runningSize);
    progress_.OnUpdate();
    promise_->UpdateProgress(progress_);
    return true;
  }

 private:
  struct Job {
    explicit Job(const ResourceInfo& info) : Info(info), Request(info.Path, info.FileInfo) {}

    const ResourceInfo& Info;
    ScopedRequest Request;
  };

  void Fail(const ResourceInfo& info, std::string reason) {
    promise_->SetException(IoError(reason));
    Log::Error(fmt::format("Downloads file '{}' failure from the address '{}'.Reason:{}",
                           fs::absolute(info.FileInfo).native(), info.Path, reason));
    running_.clear();
  }

  const BatchDownload promise_;
  const std::shared_ptr<const int> maxTaskCount_;
  std::list<const ResourceInfo*> missing_;
  std::list<Job> running_;
  std::int64_t finishedSize_ = 0;
  ProgressInfo progress_;
};

Routine DownloadAll(std::vector<ResourceInfo> infos, BatchDownload promise, std::shared_ptr<const int> maxTaskCount) {
  for (ResourceInfo& info : infos) {
    if (info.FileSize >= 0) continue;
    if (FileExists(info.FileInfo)) {
      info.FileSize = static_cast<std::int64_t>(fs::file_size(info.FileInfo));
      continue;
    }
    const ScopedRequest head(WebRequest::Head(info.Path));
    while (!head->IsDone()) co_yield NextFrame;
    // A length that is no number ends the batch. Kept on purpose: libcurl refuses some such answers itself, and so a
    // HEAD that fails at the network level ends it too; one that is only no success, as from a server that takes no
    // HEAD, leaves the size open.
    if (head->IsNetworkError()) throw IoError(head->ErrorMessage());
    const std::string length = head->GetResponseHeader("Content-Length").value_or("");
    if (!length.empty()) info.FileSize = ParseNumber<std::int64_t>(Trim(length));
  }

  Batch batch(infos, promise, std::move(maxTaskCount));
  co_yield NextFrame;
  while (batch.HasWork()) {
    batch.Start();
    if (!batch.Check()) co_return;
    co_yield NextFrame;
  }
  promise->SetResult(infos);
}

}  // namespace

FileDownloaderBase::FileDownloaderBase(std::optional<int> maxTaskCount) : maxTaskCount_(std::make_shared<int>(1)) {
  // Kept on purpose: this reaches the setter of this class only, as a constructor cannot reach an override.
  SetMaxTaskCount(maxTaskCount.value_or(0));
}

void FileDownloaderBase::SetMaxTaskCount(int count) {
  *maxTaskCount_ = std::max(count > 0 ? count : 2 * static_cast<int>(std::thread::hardware_concurrency()), 1);
}

FileDownload FileDownloaderBase::DownloadFileAsync(const std::string& path, const std::string& fileName,
                                                   float overtimeTime) {
  const bool isPrefixed = fileName.starts_with(FApplication::PathPrefix);
  const fs::path fileInfo = isPrefixed ? StringExtention::RemoveString(fileName, {FApplication::PathPrefix}) : fileName;
  return DownloadFileAsync(path, fileInfo, overtimeTime);
}

FileDownload WebRequestFileDownloader::DownloadFileAsync(const std::string& path, const fs::path& fileInfo,
                                                         float overtimeTime) {
  return Executors::RunOnCoroutine(
      [&](FileDownload promise) { return DoDownloadFileAsync(path, fileInfo, std::move(promise), overtimeTime); });
}

BatchDownload WebRequestFileDownloader::DownloadFileAsync(std::vector<ResourceInfo> infos) {
  return Executors::RunOnCoroutine(
      [&](BatchDownload promise) { return DoDownloadFileAsync(std::move(infos), std::move(promise)); });
}

Routine WebRequestFileDownloader::DoDownloadFileAsync(std::string path, fs::path fileInfo, FileDownload promise,
                                                      float overtimeTime) {
  return DownloadOne(std::move(path), std::move(fileInfo), std::move(promise), overtimeTime);
}

Routine WebRequestFileDownloader::DoDownloadFileAsync(std::vector<ResourceInfo> infos, BatchDownload promise) {
  return DownloadAll(std::move(infos), std::move(promise), SharedMaxTaskCount());
}

}  // namespace pulselane
