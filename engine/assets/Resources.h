#pragma once

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Template.h"

/// The assets that are built into the application: an `AssetLibrary` over its resource folders.
namespace pulselane::Resources {

AssetLibrary& Library();

/// Null when the key has no such asset.
template <std::derived_from<Asset> T>
std::shared_ptr<T> Load(const std::string& key) {
  return Library().Load<T>(key);
}

template <std::derived_from<Asset> T>
std::shared_ptr<AssetRequest<T>> LoadAsync(const std::string& key) {
  return Library().LoadAsync<T>(key);
}

/// A program calls this for its first scene, once it has made its application.
inline void LoadScene(const std::string& key, LoadSceneMode mode = LoadSceneMode::Single) {
  Library().LoadScene(key, mode);
}

inline std::shared_ptr<LoadOperation> LoadSceneAsync(const std::string& key,
                                                     LoadSceneMode mode = LoadSceneMode::Single) {
  return Library().LoadSceneAsync(key, mode);
}

inline void UnloadUnusedAssets() { Library().UnloadUnusedAssets(); }

}  // namespace pulselane::Resources
