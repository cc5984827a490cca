#include "framework/services/assets/BundleRes.h"

#include "engine/assets/BundleManager.h"
#include "engine/host/Clock.h"
#include "framework/asynchronous/Await.h"
#include "framework/execution/Executors.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

constexpr double kReportInterval = 1;

// Kept on purpose: an operation that failed fails its promise, where completing it as the bundle manager's done flag
// says would report a failure as success.
void CompleteLike(const LoadOperation& operation, IPromise<>& promise) {
  if (operation.Exception()) {
    promise.SetException(operation.Exception());
  } else {
    promise.SetResult();
  }
}

Routine FollowScene(std::shared_ptr<LoadOperation> load, std::shared_ptr<IProgressPromise<float, Scene*>> promise) {
  while (!load->IsDone()) {
    co_yield NextFrame;
    promise->UpdateProgress(load->Progress());
  }
  // Kept on purpose: no handle to keep, as the scene's objects belong to the `Scene`, not to this loader, and its
  // `Release` lets go of assets only.
  if (load->Exception()) {
    promise->SetException(load->Exception());
  } else {
    promise->SetResult(nullptr);
  }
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

std::shared_ptr<Asset> BundleRes::LoadAsset(const std::string& key, const Type& type) {
  return Library().Load(key, type);
}

void BundleRes::Release() { ReleaseKept(); }

void BundleRes::loadAssetAsync(const std::string& key, const Type& type,
                               std::shared_ptr<IProgressPromise<float, std::shared_ptr<Asset>>> result) {
  const auto request = Library().LoadAsync(key, type);
  const auto finish = [self = SharedFrom(this), &done = *request, key, result] {
    self->Keep(done.GetAsset());
    if (done.GetAsset()) return result->SetResult(done.GetAsset());
    const std::string error = done.Exception() ? MessageOf(done.Exception()) : "There is no asset \"" + key + "\".";
    Log::Error("load", key, "error", error);
    result->SetException(error);
  };
  request->Completed.Add(finish).Detach();
}

void BundleRes::LoadScene(std::shared_ptr<IProgressPromise<float, Scene*>> promise, const std::string& path,
                          LoadSceneMode mode) {
  Executors::RunOnCoroutineNoReturn(FollowScene(Library().LoadSceneAsync(path, mode), std::move(promise)));
}

std::string BundleRes::DownloadURL() const { return BundleManager::Get().DownloadUrl(); }

void BundleRes::SetDownloadURL(std::string url) { BundleManager::Get().SetDownloadUrl(std::move(url)); }

Task<std::string> BundleRes::CheckDownloadSize(std::string key) {
  // Kept on purpose: only a check that has succeeded spares `DownloadAssets` its own: after a failed one, the bundles
  // to fetch are those of another manifest, or none.
  checkedKey_.reset();
  const Routine update = BundleManager::Get().UpdateManifest(key);
  co_await update;
  const auto check = BundleManager::Get().CheckDownloadSize();
  co_await check;
  checkedKey_ = key;
  // A check that finds nothing leaves the list of the last one that found something.
  if (check->Missing().empty()) co_return "";
  neededBundles_ = check->Missing();
  co_return BundleManager::FormatBytes(check->TotalBytes());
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
