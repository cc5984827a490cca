/*
 * Chooses a back end and builds the shared loads and template copies on the few operations it
 * provides. An asynchronous load creates one result, passes it to the back end as the promise and
 * returns the same object to the caller. Copies load their template first and are then placed by
 * `Destination`. Assets given to `Keep` stay in one set until `ReleaseKept` unloads them.
 */
#include "framework/services/assets/Res.h"

#include <fmt/format.h>

#include "base/Error.h"
#include "base/Global.h"
#include "framework/services/assets/BundleRes.h"
#include "framework/services/assets/ResourcesRes.h"

namespace pulselane {
namespace {

/// Where a copy is to go. It remembers whether a parent was named, because that may be destroyed during a load.
class Destination {
 public:
  Destination(std::string key, const Handle<Transform>& parent)
      : key_(std::move(key)), parent_(parent), hasParent_(parent) {}

  // Called once the template has been loaded. Its exceptions reach the caller of `Instantiate`
  // directly, while `CompleteAfter` turns them into a failed result for `InstantiateAsync`.
  Handle<SceneObject> Place(const std::shared_ptr<Template>& original, bool keepWorldPlacement) const {
    if (!original) throw FileNotFoundError(fmt::format("There is no template \"{}\".", key_));
    if (hasParent_ && !parent_) throw NullReferenceError(fmt::format("The parent for \"{}\" was destroyed.", key_));
    return original->Instantiate(parent_, keepWorldPlacement);
  }

 private:
  std::string key_;
  Handle<Transform> parent_;
  bool hasParent_;
};

}  // namespace

const std::shared_ptr<Res>& Res::Default() {
  auto& loader = Global<std::shared_ptr<Res>, Res>::Get();
  // A null from `Create` is not remembered as a loader, so the next call tries again.
  if (!loader) loader = Create();
  return loader;
}

std::shared_ptr<Res> Res::Create(std::optional<ResType> loadType) {
  // The settings are read on every call, also when a back end is named.
  const auto settings = ConfigBase::Load<FrameworkRuntimeConfig>();
  // A named back end wins over the settings. `Require` is reached only when none is named and
  // `Load` found no settings.
  switch (loadType ? *loadType : (settings ? *settings : ConfigBase::Require<FrameworkRuntimeConfig>()).LoadType) {
    case ResType::Resources: return std::make_shared<ResourcesRes>();
    case ResType::Bundles: return std::make_shared<BundleRes>();
  }
  return nullptr;
}

Loading<std::shared_ptr<Asset>> Res::LoadAssetAsync(const std::string& key, const Type& type) {
  auto result = std::make_shared<ProgressResult<float, std::shared_ptr<Asset>>>();
  loadAssetAsync(key, type, result);
  return result;
}

Loading<Scene*> Res::LoadScene(const std::string& path, LoadSceneMode mode) {
  auto result = std::make_shared<ProgressResult<float, Scene*>>();
  LoadScene(result, path, mode);
  return result;
}

void Res::Keep(const std::shared_ptr<Asset>& asset) {
  // The set holds an asset once however often it is loaded, so it is also unloaded once.
  if (asset) kept_.insert(asset);
}

void Res::ReleaseKept() {
  // The set is emptied before the first unload, so a second call finds nothing to unload twice.
  for (const auto& asset : std::exchange(kept_, {})) Library().Unload(*asset);
}

Handle<SceneObject> Res::Instantiate(const std::string& key, const Handle<Transform>& parent,
                                     bool instantiateInWorldSpace) {
  return Destination(key, parent).Place(LoadAsset<Template>(key), instantiateInWorldSpace);
}

Loading<Handle<SceneObject>> Res::InstantiateAsync(const std::string& key, const Handle<Transform>& parent,
                                                   bool instantiateInWorldSpace) {
  auto result = std::make_shared<ProgressResult<float, Handle<SceneObject>>>();
  // The destination is built now, not in the callback, so it records whether a parent was named
  // before the load could outlast it.
  CompleteAfter(LoadAssetAsync<Template>(key), result, [=, to = Destination(key, parent)](const auto& original) {
    return to.Place(original, instantiateInWorldSpace);
  });
  return result;
}

Loading<Handle<SceneObject>> Res::InstantiateAsync(const std::string& key, Vector3 position, Quaternion rotation,
                                                   const Handle<Transform>& parent) {
  // Position and rotation are set inside the conversion, so the returned result completes only
  // after the copy has been moved.
  return Convert<Handle<SceneObject>>(InstantiateAsync(key, parent, true), [=](const Handle<SceneObject>& copy) {
    copy->GetTransform()->SetLocalPosition(position);
    copy->GetTransform()->SetLocalRotation(rotation);
    return copy;
  });
}

}  // namespace pulselane
