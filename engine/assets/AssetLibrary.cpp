/*
 * Loads assets and scenes by key and shares each loaded asset among its users. A request joins or
 * starts a flight for its asset; when the preloader is done, the flight lands and the asset is
 * built, with the references inside it resolved by the same lookup. `entries_` refers to an asset
 * twice: a weak pointer finds it while anything uses it, and a strong one keeps it until it is
 * unloaded. Scenes get their data in the same way but are instantiated instead of being entered
 * there.
 */
#include "engine/assets/AssetLibrary.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Error.h"
#include "engine/assets/AssetPreloader.h"
#include "engine/assets/DocumentReader.h"
#include "engine/assets/PrototypeBuilder.h"
#include "engine/assets/Template.h"
#include "engine/host/Clock.h"
#include "engine/scene/Scene.h"

namespace pulselane {
namespace {

/// Lists an asset as being built for the length of a scope, which is how a circle of references is caught.
class BuildScope {
 public:
  // The check runs before the push, so a refused asset leaves the stack as it was. If A refers to
  // B and B to A, the second A is refused.
  BuildScope(std::vector<AssetId>& stack, const AssetId& id) : stack_(stack) {
    if (std::ranges::count(stack, id) > 0) ThrowDocumentError(id.Key, "", "It refers to itself.");
    stack.push_back(id);
  }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
  ~BuildScope() { stack_.pop_back(); }

 private:
  std::vector<AssetId>& stack_;
};

std::shared_ptr<Asset> BuildFromMembers(const AssetId& id, const Json& members, AssetFinder findAsset) {
  try {
    Any asset = id.AssetType->Create();
    MemberReader(std::move(findAsset)).SetMembers(asset, *id.AssetType, members);
    return asset.As<std::shared_ptr<Asset>>();
  } catch (const Error& error) {
    ThrowDocumentError(id.Key, "", error.what());
  }
}

}  // namespace

auto AssetLibrary::FinderFor(AssetPreloader* preloaded) {
  // Passes the preloader on to nested lookups. The lambda holds plain pointers, so it must not
  // outlive the build it serves.
  return [this, preloaded](const std::string& key, const Type& type) { return Obtain({key, &type}, preloaded); };
}

std::shared_ptr<AssetRequest<>> AssetLibrary::LoadAsync(const std::string& key, const Type& type) {
  const auto request = std::make_shared<AssetRequest<>>();
  Serve(request, {key, &type});
  return request;
}

std::shared_ptr<LoadOperation> AssetLibrary::LoadSceneAsync(const std::string& key, LoadSceneMode mode) {
  const auto operation = std::make_shared<LoadOperation>();
  const auto preloader = NewPreloader();
  operation->preloader_ = preloader;
  preloader->Start({key}, [=, self = shared_from_this()] {
    operation->Finish([&] { self->EnterScene(key, mode, preloader.get()); });
  });
  return operation;
}

void AssetLibrary::Unload(const Asset& asset) {
  for (auto& [id, entry] : entries_) {
    // Only the strong pointer goes, so an asset still in use elsewhere is found again by a later
    // load. The reset may destroy `asset` itself, and nothing touches it afterwards.
    if (entry.Kept.get() == &asset) return entry.Kept.reset();
  }
}

// Letting go of all at once also frees those that only unused assets were using.
void AssetLibrary::UnloadUnusedAssets() {
  // Needs a loop of its own: with both steps in one, an asset used only by a later, unused one
  // would be locked again and kept.
  for (auto& [id, entry] : entries_) entry.Kept.reset();
  for (auto& [id, entry] : entries_) entry.Kept = entry.Loaded.lock();
  std::erase_if(entries_, [](const auto& each) { return !each.second.Kept; });
}

void AssetLibrary::Serve(const std::shared_ptr<AssetRequest<>>& request, const AssetId& id) {
  Flight& flight = flights_[id];
  flight.Requests.push_back(request);
  if (!flight.Preloader) {
    flight.Preloader = NewPreloader();
    flight.Preloader->Start(id, [self = shared_from_this(), id] { self->Land(id); });
  }
  request->preloader_ = flight.Preloader;
}

void AssetLibrary::Land(const AssetId& id) {
  // Taken out of the map first, so that serving a latecomer below opens a new flight instead of
  // joining this one.
  const Flight flight = std::move(flights_.extract(id).mapped());
  for (const auto& request : flight.Requests) {
    if (request->startFrame_ == Clock::FrameCount()) {
      Serve(request, id);  // It joined too late to complete in this frame.
    } else {
      request->Finish([&] { request->asset_ = Obtain(id, flight.Preloader.get()); });
    }
  }
}

std::shared_ptr<AssetPreloader> AssetLibrary::NewPreloader() const {
  std::set<AssetId> loaded;
  for (const auto& [id, entry] : entries_) {
    if (!entry.Loaded.expired()) loaded.insert(loaded.end(), id);
  }
  return std::make_shared<AssetPreloader>(source_, std::move(loaded));
}

std::shared_ptr<Asset> AssetLibrary::Obtain(const AssetId& id, AssetPreloader* preloaded) {
  const auto known = entries_.find(id);
  std::shared_ptr<Asset> asset = known == entries_.end() ? nullptr : known->second.Loaded.lock();
  if (!asset) asset = Build(id, preloaded);
  if (!asset) return nullptr;
  if (asset->Name().empty()) asset->SetName(id.Name());
  // Also renews the strong pointer of an asset that `Unload` had let go.
  entries_[id] = {asset, asset};
  return asset;
}

std::shared_ptr<Asset> AssetLibrary::Build(const AssetId& id, AssetPreloader* preloaded) {
  const BuildScope scope(beingBuilt_, id);
  const AssetData data = Read(id, preloaded);
  // Data with neither a document nor a decoded asset gives null, and `Obtain` then records
  // nothing.
  if (!data.Document) return data.Decoded;
  if (!id.AssetType->Is<Template>()) return BuildFromMembers(id, *data.Document, FinderFor(preloaded));
  return std::make_shared<Template>(PrototypeBuilder::Build(*data.Document, id.Key, FinderFor(preloaded)));
}

void AssetLibrary::EnterScene(const std::string& key, LoadSceneMode mode, AssetPreloader* preloaded) {
  const AssetData data = Read({key}, preloaded);
  if (!data.Document) throw FileNotFoundError(fmt::format("There is no scene \"{}\".", key));
  // Built before the old scene is unloaded, so a document that fails to build leaves that scene in
  // place.
  const auto objects = PrototypeBuilder::Build(*data.Document, key, FinderFor(preloaded));
  if (mode == LoadSceneMode::Single) Scene::Get().Unload();
  InstantiateChildren(objects.get());
}

AssetData AssetLibrary::Read(const AssetId& id, AssetPreloader* preloaded) const {
  // What the preloader does not have is read from the source on the spot, such as an asset that
  // was alive when loading began and has been freed since.
  std::optional<AssetData> data = preloaded ? preloaded->Take(id) : std::nullopt;
  return data ? std::move(*data) : AssetData::Read(*source_, id);
}

}  // namespace pulselane
