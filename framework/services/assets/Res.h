#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/async/Task.h"
#include "base/math/Math.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Template.h"
#include "engine/scene/SceneObject.h"
#include "framework/asynchronous/ProgressResult.h"
#include "framework/core/FrameworkRuntimeConfig.h"

namespace pulselane {

/// One report on a bundle download. The sizes are ready to be shown.
struct DownloadProgress {
  std::string DownloadedSize;
  std::string TotalSize;
  /// What has arrived since the last report, about a second ago.
  std::string DownloadSpeed;
  float Progress = 0;
};

/// Something of type `T` that is being loaded.
template <class T>
using Loading = std::shared_ptr<IProgressResult<float, T>>;

class Scene;

/// The one door through which assets are loaded by key, whichever store they come from. Main thread only.
///
/// Kept on purpose: scene objects are loaded as `Template`s, which is what the engine stores of them. The typed loads
/// are templates over the untyped ones, which a template cannot be virtual; `Convert` is public for other results
/// that follow a load, as the view manager's; a copy goes under no parent unless one is named.
class IRes : public Object {
 public:
  virtual std::string DownloadURL() const = 0;
  virtual void SetDownloadURL(std::string url) = 0;

  /// A missing asset gives null from the resource folder, and fails the result when it is looked for in bundles.
  virtual Loading<std::shared_ptr<Asset>> LoadAssetAsync(const std::string& key, const Type& type) = 0;
  template <std::derived_from<Asset> T>
  Loading<std::shared_ptr<T>> LoadAssetAsync(const std::string& key) {
    return Convert<std::shared_ptr<T>>(LoadAssetAsync(key, TypeOf<T>()),
                                       [](const auto& asset) { return std::static_pointer_cast<T>(asset); });
  }

  // A missing template is a `FileNotFoundError` with the key in its message. These report no progress.
  virtual Loading<Handle<SceneObject>> InstantiateAsync(const std::string& key, const Handle<Transform>& parent = {},
                                                        bool instantiateInWorldSpace = false) = 0;
  /// The position and the rotation are local.
  virtual Loading<Handle<SceneObject>> InstantiateAsync(const std::string& key, Vector3 position, Quaternion rotation,
                                                        const Handle<Transform>& parent = {}) = 0;
  /// Either form above, giving the copy's component of type `T`: null when it has none.
  template <class T, class... Placement>
  Loading<Handle<T>> InstantiateAsync(const std::string& key, const Placement&... placement) {
    return Convert<Handle<T>>(InstantiateAsync(key, placement...),
                              [](const Handle<SceneObject>& copy) { return copy->template GetComponent<T>(); });
  }

  /// Only bundles hold scenes for a loader; the resource folder's loader throws `NotImplementedError`. The result's
  /// value is no scene: the scene's objects join the one `Scene`.
  virtual Loading<Scene*> LoadScene(const std::string& path, LoadSceneMode mode) = 0;

  /// Fetches the manifest named `key` and tells how much there is to download, as a text that is empty for nothing.
  virtual Task<std::string> CheckDownloadSize(std::string key) = 0;
  /// Starts to download what the check of `key` found, checking first unless that was the last check.
  virtual Task<std::shared_ptr<IProgressResult<DownloadProgress>>> DownloadAssets(std::string key) = 0;

  /// Lets go of everything that this loader holds. What is still in use elsewhere stays. The loader stays usable.
  virtual void Release() = 0;

  virtual Handle<SceneObject> Instantiate(const std::string& key, const Handle<Transform>& parent = {},
                                          bool instantiateInWorldSpace = false) = 0;

  /// Null when the key has no such asset.
  virtual std::shared_ptr<Asset> LoadAsset(const std::string& key, const Type& type) = 0;
  template <std::derived_from<Asset> T>
  std::shared_ptr<T> LoadAsset(const std::string& key) {
    return std::static_pointer_cast<T>(LoadAsset(key, TypeOf<T>()));
  }

  /// A result that follows `source`, and whose value is `convert` of its value.
  template <class To, class From, class Converter>
  static Loading<To> Convert(const Loading<From>& source, Converter convert) {
    auto result = std::make_shared<ProgressResult<float, To>>();
    source->Callbackable().OnProgressCallback([result](float progress) { result->UpdateProgress(progress); });
    CompleteAfter(source, result, convert);
    return result;
  }

 protected:
  template <class From, class To, class Converter>
  static void CompleteAfter(const Loading<From>& source, const Loading<To>& result, Converter convert) {
    source->Callbackable().OnCallback([result, convert](auto& done) {
      if (done.Exception()) return result->SetException(done.Exception());
      try {
        result->SetResult(convert(done.Result()));
      } catch (...) {
        result->SetException(std::current_exception());
      }
    });
  }
};

/// The half of the loaders that both back ends share: the typed loads, the copies of templates and the scene load go
/// through the few operations that each back end gives.
class Res : public IRes {
 public:
  using ResType = FrameworkRuntimeConfig::ResType;

  /// The shared loader, made on first use.
  static const std::shared_ptr<Res>& Default();
  /// A new loader with this back end, or else the one that the settings name. Null for an unknown back end.
  static std::shared_ptr<Res> Create(std::optional<ResType> loadType = std::nullopt);

  using IRes::InstantiateAsync;
  using IRes::LoadAsset;
  using IRes::LoadAssetAsync;

  Loading<std::shared_ptr<Asset>> LoadAssetAsync(const std::string& key, const Type& type) override;
  Loading<Handle<SceneObject>> InstantiateAsync(const std::string& key, const Handle<Transform>& parent = {},
                                                bool instantiateInWorldSpace = false) override;
  Loading<Handle<SceneObject>> InstantiateAsync(const std::string& key, Vector3 position, Quaternion rotation,
                                                const Handle<Transform>& parent = {}) override;
  Loading<Scene*> LoadScene(const std::string& path, LoadSceneMode mode) override;
  Handle<SceneObject> Instantiate(const std::string& key, const Handle<Transform>& parent = {},
                                  bool instantiateInWorldSpace = false) override;

  // Each back end gives the operations that `IRes` leaves open, and these.

  /// Loads the scene and completes `promise`.
  virtual void LoadScene(std::shared_ptr<IProgressPromise<float, Scene*>> promise, const std::string& path,
                         LoadSceneMode mode) = 0;

 protected:
  // Kept on purpose: besides the loading operations, the back ends share the keeping of what they loaded through
  // `Keep`, `ReleaseKept` and `Library`.

  /// Loads the asset and completes `promise` with it.
  virtual void loadAssetAsync(const std::string& key, const Type& type,
                              std::shared_ptr<IProgressPromise<float, std::shared_ptr<Asset>>> promise) = 0;

  /// The store that this back end loads from.
  virtual AssetLibrary& Library() const = 0;
  /// Holds the asset, if there is one, until `ReleaseKept`.
  void Keep(const std::shared_ptr<Asset>& asset);
  void ReleaseKept();

 private:
  std::set<std::shared_ptr<Asset>> kept_;
};

/// An object that brings its own loader, as a view does. Callers that find none use `Res::Default()`.
class ICustomRes {
 public:
  virtual ~ICustomRes() = default;
  virtual std::shared_ptr<IRes> GetRes() = 0;
};

}  // namespace pulselane
