/*
 * Loads assets from the resource folder, either directly or by a routine that polls the request
 * once a frame and then completes the promise. Both ways pass the asset to `Keep`, so `Release`
 * unloads what either has loaded. The download operations have nothing to do.
 */
#include "framework/services/assets/ResourcesRes.h"

#include "base/Error.h"
#include "engine/assets/Resources.h"
#include "engine/host/RoutineRunner.h"

namespace pulselane {

AssetLibrary& ResourcesRes::Library() const { return Resources::Library(); }

std::shared_ptr<Asset> ResourcesRes::LoadAsset(const std::string& key, const Type& type) {
  auto asset = Library().Load(key, type);
  Keep(asset);
  return asset;
}

void ResourcesRes::loadAssetAsync(const std::string& key, const Type& type, Promise promise) {
  RoutineRunner::Get().Start(Follow(Library().LoadAsync(key, type), std::move(promise)));
}

// Taken by value, because the routine goes on over later frames, after `loadAssetAsync` has
// returned.
Routine ResourcesRes::Follow(std::shared_ptr<AssetRequest<>> request, Promise promise) {
  while (!request->IsDone()) {
    promise->UpdateProgress(request->Progress());
    co_yield NextFrame;
  }
  // The loop leaves without reporting the final state, so full progress is sent here, before the
  // promise completes and even when the load failed.
  promise->UpdateProgress(1);
  // Kept on purpose: a file that is there but cannot be read fails the load, where giving null would make it look
  // missing.
  if (request->Exception()) {
    promise->SetException(request->Exception());
  } else {
    promise->SetResult(request->GetAsset());
  }
  Keep(request->GetAsset());
}

void ResourcesRes::LoadScene(std::shared_ptr<IProgressPromise<float, Scene*>>, const std::string&, LoadSceneMode) {
  throw NotImplementedError("The resource folder's loader does not load scenes.");
}

void ResourcesRes::Release() { ReleaseKept(); }

Task<std::string> ResourcesRes::CheckDownloadSize(std::string) { co_return ""; }

Task<std::shared_ptr<IProgressResult<DownloadProgress>>> ResourcesRes::DownloadAssets(std::string) {
  co_return std::make_shared<ImmutableProgressResult<DownloadProgress>>(DownloadProgress());
}

}  // namespace pulselane
