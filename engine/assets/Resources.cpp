/*
 * Creates the AssetLibrary behind Resources from the folders that Application reports when
 * BuiltInAssets is constructed, and hands out a reference to it.
 */
#include "engine/assets/Resources.h"

#include "base/Global.h"
#include "engine/assets/AssetSource.h"
#include "engine/host/Application.h"

namespace pulselane {
namespace {

struct BuiltInAssets {
  std::shared_ptr<AssetLibrary> Library =
      std::make_shared<AssetLibrary>(std::make_shared<FolderSource>(Application::Get().ResourceFolders()));
};

}  // namespace

AssetLibrary& Resources::Library() { return *Global<BuiltInAssets>::Get().Library; }

}  // namespace pulselane
