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

/// The one door through which assets are loaded by key, whichever store they come from. A loader keeps what it has
/// loaded until `Release`. Scene objects are loaded as `Template`s. Main thread only.
class Res : public Object {
 public:
  using ResType = FrameworkRuntimeConfig::ResType;

  /// The shared loader, made on first use.
  static const std::shared_ptr<Res>& Default();
  /// A new loader with this back end, or else the one that the settings name. Null for an unknown back end.
  static std::shared_ptr<Res> Create(std::optional<ResType> loadType = std::nullopt);

  /// Null when the key has no such asset.
  template <std::derived_from<Asset> T>
  std::shared_ptr<T> LoadAsset(const std::string& key) {
    return std::static_pointer_cast<T>(LoadAsset(key, TypeOf<T>()));
  }
  std::shared_ptr<Asset> LoadAsset(const std::string& key, const Type& type);

  /// A missing asset gives null from the resource folder, and fails the result when it is looked for in bundles.
  template <std::derived_from<Asset> T>
  Loading<std::shared_ptr<T>> LoadAssetAsync(const std::string& key) {
    return Convert<std::shared_ptr<T>>(LoadAssetAsync(key, TypeOf<T>()),
                                       [](const auto& asset) { return std::static_pointer_cast<T>(asset); });
  }
  virtual Loading<std::shared_ptr<Asset>> LoadAssetAsync(const std::string& key, const Type& type) = 0;

  // A missing template is a `FileNotFoundError` with the key in its message.
  Handle<SceneObject> Instantiate(const std::string& key, const Handle<Transform>& parent = {},
                                  bool instantiateInWorldSpace = false);
  Loading<Handle<SceneObject>> InstantiateAsync(const std::string& key, const Handle<Transform>& parent = {},
                                                bool instantiateInWorldSpace = false);
  /// The position and the rotation are local.
  Loading<Handle<SceneObject>> InstantiateAsync(const std::string& key, Vector3 position, Quaternion rotation,
                                                const Handle<Transform>& parent = {});

  /// Either form above, giving the copy's component of type `T`: null when it has none.
  template <class T, class... Placement>
  Loading<Handle<T>> InstantiateAsync(const std::string& key, const Placement&... placement) {
    return Convert<Handle<T>>(InstantiateAsync(key, placement...),
                              [](const Handle<SceneObject>& copy) { return copy->template GetComponent<T>(); });
  }

  /// Only bundles hold scenes for a loader; the resource folder's loader throws `NotImplementedError`.
  virtual std::shared_ptr<IProgressResult<float>> LoadScene(const std::string& path, LoadSceneMode mode) = 0;

  virtual std::string DownloadURL() const = 0;
  virtual void SetDownloadURL(std::string url) = 0;
  /// Fetches the manifest named `key` and tells how much there is to download, as a text that is empty for nothing.
  virtual Task<std::string> CheckDownloadSize(std::string key) = 0;
  /// Starts to download what the check of `key` found, checking first unless that was the last check.
  virtual Task<std::shared_ptr<IProgressResult<DownloadProgress>>> DownloadAssets(std::string key) = 0;

  /// Lets go of everything that this loader has loaded. What is still in use elsewhere stays. The loader stays usable.
  void Release();

  /// A result that follows `source`, and whose value is `convert` of its value.
  template <class To, class From, class Converter>
  static Loading<To> Convert(const Loading<From>& source, Converter convert) {
    auto result = std::make_shared<ProgressResult<float, To>>();
    source->Callbackable().OnProgressCallback([result](float progress) { result->UpdateProgress(progress); });
    CompleteAfter(source, result, convert);
    return result;
  }

 protected:
  /// The store that this back end loads from.
  virtual AssetLibrary& Library() const = 0;
  /// Holds the asset, if there is one, until `Release`.
  void Keep(const std::shared_ptr<Asset>& asset);

 private:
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

  std::set<std::shared_ptr<Asset>> kept_;
};

/// `Res` is both the loaders' interface and their shared half.
using IRes = Res;

/// An object that brings its own loader, as a view does. Callers that find none use `Res::Default()`.
class ICustomRes {
 public:
  virtual ~ICustomRes() = default;
  virtual std::shared_ptr<IRes> GetRes() = 0;
};

}  // namespace pulselane
