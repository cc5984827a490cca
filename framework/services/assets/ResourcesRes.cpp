#include "framework/services/assets/ResourcesRes.h"

#include "base/Error.h"
#include "engine/assets/Resources.h"
#include "engine/host/RoutineRunner.h"

namespace pulselane {

AssetLibrary& ResourcesRes::Library() const { return Resources::Library(); }

Loading<std::shared_ptr<Asset>> ResourcesRes::LoadAssetAsync(const std::string& key, const Type& type) {
  const auto result = std::make_shared<ProgressResult<float, std::shared_ptr<Asset>>>();
  RoutineRunner::Get().Start(Follow(Library().LoadAsync(key, type), result));
  return result;
}

Routine ResourcesRes::Follow(std::shared_ptr<AssetRequest<>> request, Loading<std::shared_ptr<Asset>> promise) {
  while (!request->IsDone()) {
    promise->UpdateProgress(request->Progress());
    co_yield NextFrame;
  }
  promise->UpdateProgress(1);
  Keep(request->GetAsset());
  if (request->Exception()) {
    promise->SetException(request->Exception());
  } else {
    promise->SetResult(request->GetAsset());
  }
}

std::shared_ptr<IProgressResult<float>> ResourcesRes::LoadScene(const std::string&, LoadSceneMode) {
  throw NotImplementedError("The resource folder's loader does not load scenes.");
}

Task<std::string> ResourcesRes::CheckDownloadSize(std::string) { co_return ""; }

Task<std::shared_ptr<IProgressResult<DownloadProgress>>> ResourcesRes::DownloadAssets(std::string) {
  co_return std::make_shared<ImmutableProgressResult<DownloadProgress>>(DownloadProgress());
}

}  // namespace pulselane
