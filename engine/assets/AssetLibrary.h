#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetId.h"
#include "engine/assets/AssetRequest.h"

namespace pulselane {

class AssetSource;
struct AssetData;

/// Whether a scene replaces the present one or joins it.
enum class LoadSceneMode { Single, Additive };

/// Loads assets and scenes by key from one source, and gives everyone the same asset for as long as it is loaded. Make
/// it with `make_shared`. Main thread only.
///
/// A key without a file gives null; a damaged file is a `FormatError` that names it. An asynchronous load reads and
/// decodes on the pool, and never completes in the frame that started it.
class AssetLibrary : public std::enable_shared_from_this<AssetLibrary> {
 public:
  explicit AssetLibrary(std::shared_ptr<const AssetSource> source) : source_(std::move(source)) {}

  template <std::derived_from<Asset> T>
  std::shared_ptr<T> Load(const std::string& key) {
    return std::static_pointer_cast<T>(Load(key, TypeOf<T>()));
  }
  std::shared_ptr<Asset> Load(const std::string& key, const Type& type) { return Obtain({key, &type}, nullptr); }

  template <std::derived_from<Asset> T>
  std::shared_ptr<AssetRequest<T>> LoadAsync(const std::string& key) {
    const auto request = std::make_shared<AssetRequest<T>>();
    Serve(request, {key, &TypeOf<T>()});
    return request;
  }
  std::shared_ptr<AssetRequest<>> LoadAsync(const std::string& key, const Type& type);

  /// A missing scene is a `FileNotFoundError`. After any failure the present scene is as it was.
  void LoadScene(const std::string& key, LoadSceneMode mode = LoadSceneMode::Single) { EnterScene(key, mode, nullptr); }
  std::shared_ptr<LoadOperation> LoadSceneAsync(const std::string& key, LoadSceneMode mode = LoadSceneMode::Single);

  /// Stops keeping the asset. It stays loaded for as long as anything else uses it.
  void Unload(const Asset& asset);
  /// Frees every asset that nothing else uses.
  void UnloadUnusedAssets();

 private:
  struct Entry {
    std::weak_ptr<Asset> Loaded;
    std::shared_ptr<Asset> Kept;
  };

  /// One asynchronous load, shared by all who ask for the asset while it runs.
  struct Flight {
    std::shared_ptr<AssetPreloader> Preloader;
    std::vector<std::shared_ptr<AssetRequest<>>> Requests;
  };

  void Serve(const std::shared_ptr<AssetRequest<>>& request, const AssetId& id);
  void Land(const AssetId& id);
  std::shared_ptr<AssetPreloader> NewPreloader() const;

  // These take from `preloaded`, when there is one, and read whatever it lacks.
  std::shared_ptr<Asset> Obtain(const AssetId& id, AssetPreloader* preloaded);
  std::shared_ptr<Asset> Build(const AssetId& id, AssetPreloader* preloaded);
  void EnterScene(const std::string& key, LoadSceneMode mode, AssetPreloader* preloaded);
  AssetData Read(const AssetId& id, AssetPreloader* preloaded) const;
  auto FinderFor(AssetPreloader* preloaded);

  const std::shared_ptr<const AssetSource> source_;
  std::map<AssetId, Entry> entries_;
  std::map<AssetId, Flight> flights_;
  std::vector<AssetId> beingBuilt_;
};

}  // namespace pulselane
