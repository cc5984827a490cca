#include "framework/services/assets/BundleRes.h"

#include "engine/assets/BundleManager.h"
#include "engine/host/Clock.h"
#include "framework/asynchronous/Await.h"
#include "framework/execution/Executors.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

constexpr double kReportInterval = 1;

void CompleteLike(const LoadOperation& operation, IPromise<>& promise) {
  if (operation.Exception()) {
    promise.SetException(operation.Exception());
  } else {
    promise.SetResult();
  }
}

Routine FollowScene(std::shared_ptr<LoadOperation> load, std::shared_ptr<IProgressPromise<float>> promise) {
  while (!load->IsDone()) {
    co_yield NextFrame;
    promise->UpdateProgress(load->Progress());
  }
  CompleteLike(*load, *promise);
}

Routine FollowDownload(std::shared_ptr<BundleDownload> download,
                       std::shared_ptr<IProgressPromise<DownloadProgress>> promise) {
  std::int64_t reportedBytes = 0;
  double reportedAt = 0;
  while (!download->IsDone()) {
    if (Clock::RealTime() - reportedAt > kReportInterval) {
      const std::int64_t bytes = download->DownloadedBytes();
      const DownloadProgress progress{BundleManager::FormatBytes(bytes),
                                      BundleManager::FormatBytes(download->TotalBytes()),
                                      BundleManager::FormatBytes(bytes - reportedBytes), download->Progress()};
      reportedBytes = bytes;
      reportedAt = Clock::RealTime();
      promise->UpdateProgress(progress);
    }
    co_yield NextFrame;
  }
  CompleteLike(*download, *promise);
}

}  // namespace

AssetLibrary& BundleRes::Library() const { return BundleManager::Get().Assets(); }

Loading<std::shared_ptr<Asset>> BundleRes::LoadAssetAsync(const std::string& key, const Type& type) {
  const auto result = std::make_shared<ProgressResult<float, std::shared_ptr<Asset>>>();
  const auto request = Library().LoadAsync(key, type);
  const auto finish = [self = SharedFrom(this), &done = *request, key, result] {
    self->Keep(done.GetAsset());
    if (done.GetAsset()) return result->SetResult(done.GetAsset());
    const std::string error = done.Exception() ? MessageOf(done.Exception()) : "There is no asset \"" + key + "\".";
    Log::Error("load", key, "error", error);
    result->SetException(error);
  };
  request->Completed.Add(finish).Detach();
  return result;
}

std::shared_ptr<IProgressResult<float>> BundleRes::LoadScene(const std::string& path, LoadSceneMode mode) {
  const auto result = std::make_shared<ProgressResult<float>>();
  Executors::RunOnCoroutineNoReturn(FollowScene(Library().LoadSceneAsync(path, mode), result));
  return result;
}

std::string BundleRes::DownloadURL() const { return BundleManager::Get().DownloadUrl(); }

void BundleRes::SetDownloadURL(std::string url) { BundleManager::Get().SetDownloadUrl(std::move(url)); }

Task<std::string> BundleRes::CheckDownloadSize(std::string key) {
  // Only a check that has succeeded spares `DownloadAssets` its own.
  checkedKey_.reset();
  const Routine update = BundleManager::Get().UpdateManifest(key);
  co_await update;
  const auto check = BundleManager::Get().CheckDownloadSize();
  co_await check;
  checkedKey_ = key;
  neededBundles_ = check->Missing();
  co_return neededBundles_.empty() ? "" : BundleManager::FormatBytes(check->TotalBytes());
}

Task<std::shared_ptr<IProgressResult<DownloadProgress>>> BundleRes::DownloadAssets(std::string key) {
  if (key != checkedKey_) {
    const Task<std::string> check = CheckDownloadSize(key);
    co_await check;
  }
  const auto result = std::make_shared<ProgressResult<DownloadProgress>>();
  Executors::RunOnCoroutineNoReturn(FollowDownload(BundleManager::Get().Download(neededBundles_), result));
  co_return result;
}

}  // namespace pulselane
