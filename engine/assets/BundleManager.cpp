/*
 * Finds, fetches and puts into effect versioned sets of bundles. Initialize fills inEffect_ from
 * the device, while UpdateManifest puts what it downloads into fetched_ alone. CheckDownloadSize
 * and Download then record in intactFiles_ which bundles are present and end with
 * AdoptCompleteManifests, which moves complete manifests from fetched_ to inEffect_. A change of
 * the manifests in effect drops assets_, and Assets builds a new library when next asked. The
 * members belong to the main thread; the pool works on copies.
 */
#include "engine/assets/BundleManager.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/Global.h"
#include "base/async/ThreadPool.h"
#include "base/files/Files.h"
#include "base/text/Strings.h"
#include "engine/host/Application.h"
#include "engine/host/RoutineRunner.h"
#include "engine/net/WebRequest.h"

namespace pulselane {
namespace {

namespace fs = std::filesystem;

/// The manifest of the asset bundles lists every bundle with its hash.
constexpr std::uintmax_t kMaxManifestSize = std::uintmax_t{64} << 20;

fs::path DownloadFolder() { return Application::Get().DataFolder() / "bundles"; }

/// What was downloaded comes last, and so overrides what was shipped.
std::vector<fs::path> BundleFolders() { return {Application::Get().StreamingFolder() / "bundles", DownloadFolder()}; }

std::int64_t SizeOf(const std::vector<BundleInfo>& bundles) {
  std::int64_t size = 0;
  for (const BundleInfo& bundle : bundles) size += bundle.Size;
  return size;
}

/// Stores a bundle, provided that it is the one that the manifest describes.
class BundleDownloadHandler final : public BufferDownloadHandler {
 public:
  // The base class is initialised first, so the size is read before the bundle is moved from.
  explicit BundleDownloadHandler(BundleInfo bundle)
      : BufferDownloadHandler(static_cast<size_t>(bundle.Size)), bundle_(std::move(bundle)) {}

  void CompleteContent(const std::string&) override {
    if (!bundle_.Matches(Data())) throw FormatError("The bundle does not match its checksum");
    ReplaceFile(target_, TakeData());
  }

 private:
  const BundleInfo bundle_;
  // Uses bundle_, so it must stay declared after it.
  const fs::path target_ = DownloadFolder() / bundle_.FileName();
};

bool IsIntact(const BundleInfo& bundle, const std::vector<fs::path>& folders) {
  try {
    return ReadIntactBundle(bundle, folders).has_value();
  } catch (const IoError&) {
    // An unreadable bundle counts as missing, so the check lists it for download instead of
    // failing.
    return false;
  }
}

}  // namespace

std::int64_t BundleCheck::TotalBytes() const { return SizeOf(missing_); }

std::int64_t BundleDownload::DownloadedBytes() const {
  return finishedBytes_ + (current_ ? current_->DownloadedBytes() : 0);
}

float BundleDownload::Progress() const {
  if (totalBytes_ == 0) return LoadOperation::Progress();
  return static_cast<float>(DownloadedBytes()) / static_cast<float>(totalBytes_);
}

BundleManager& BundleManager::Get() { return Global<BundleManager>::Get(); }

void BundleManager::SetLoadPathFunction(LoadPathFunction loadPath) {
  loadPath_ = std::move(loadPath);
  // The library's source works out its aliases when it is made, so a new function needs a new
  // library.
  assets_.reset();
}

std::shared_ptr<AsyncOperation> BundleManager::Initialize() {
  for (const fs::path& folder : BundleFolders()) ReadManifests(folder);
  assets_.reset();
  if (logging_) Debug::Log(fmt::format("Found {} bundle manifests.", inEffect_.size()));
  const auto operation = std::make_shared<LoadOperation>();
  // Completion is posted rather than done here, so that the caller can begin to wait first.
  Application::Get().Post([operation] { operation->Complete(); });
  return operation;
}

void BundleManager::ReadManifests(const fs::path& folder) {
  std::error_code noFolder;
  // With an error code, a folder that does not exist gives an empty range instead of an exception.
  for (const auto& entry : fs::directory_iterator(folder, noFolder)) {
    const fs::path& file = entry.path();
    if (file.extension() != ".json") continue;
    try {
      inEffect_.insert_or_assign(file.stem(), BundleManifest::Parse(ReadFile(file)));
    } catch (const Error& error) {
      Debug::LogError(fmt::format("{}: {}", file.native(), error.what()));
    }
  }
}

// The reference lasts only until assets_ is dropped, unless something else shares the library, so
// ask again rather than keep it.
AssetLibrary& BundleManager::Assets() {
  if (!assets_) {
    const auto builtIn = std::make_shared<FolderSource>(Application::Get().ResourceFolders());
    assets_ = std::make_shared<AssetLibrary>(
        std::make_shared<BundleSource>(BundlesOf(inEffect_), BundleFolders(), loadPath_, builtIn));
  }
  return *assets_;
}

Routine BundleManager::UpdateManifest(std::string name) {
  const std::string fileName = BundleManifest::FileName(name);
  if (downloadUrl_.empty()) co_return;
  const auto request = WebRequest::Get(UrlOf(fileName), std::make_shared<BufferDownloadHandler>(kMaxManifestSize));
  co_yield request;
  if (request->Failed()) throw IoError(request->ErrorMessage());
  try {
    fetched_.insert_or_assign(name, BundleManifest::Parse(request->Text()));
  } catch (const FormatError& error) {
    throw FormatError(fmt::format("{}: {}", request->Url(), error.what()));
  }
}

std::shared_ptr<BundleCheck> BundleManager::CheckDownloadSize() {
  Manifests newest = fetched_;
  // The insertion leaves existing names alone, so a fetched manifest hides the one in effect under
  // the same name.
  newest.insert(inEffect_.begin(), inEffect_.end());
  auto check = std::make_shared<BundleCheck>();
  ThreadPool::Get().Run([this, check, bundles = BundlesOf(newest), folders = BundleFolders()]() mutable {
    std::set<std::string> intact;
    for (const BundleInfo& bundle : bundles) {
      if (IsIntact(bundle, folders)) intact.insert(bundle.FileName());
    }
    std::erase_if(bundles, [&](const BundleInfo& bundle) { return intact.contains(bundle.FileName()); });
    Application::Get().Post([this, check = std::move(check), bundles, intact] {
      // The list must be filled before Finish, which completes the check. A fetched manifest that
      // needs no download is adopted right there.
      check->missing_ = bundles;
      intactFiles_ = intact;
      check->Finish([this] { AdoptCompleteManifests(); });
    });
  });
  return check;
}

std::shared_ptr<BundleDownload> BundleManager::Download(std::vector<BundleInfo> bundles) {
  const auto download = std::make_shared<BundleDownload>();
  download->totalBytes_ = SizeOf(bundles);
  RoutineRunner::Get().Start(RunDownload(std::move(bundles), download));
  return download;
}

Routine BundleManager::RunDownload(std::vector<BundleInfo> bundles, std::shared_ptr<BundleDownload> download) {
  // Waits a frame, so that the caller has the operation before it can complete.
  co_yield NextFrame;
  for (const BundleInfo& bundle : bundles) {
    if (!intactFiles_.contains(bundle.FileName())) {
      const auto request = WebRequest::Get(UrlOf(bundle.FileName()), std::make_shared<BundleDownloadHandler>(bundle));
      download->current_ = request;
      co_yield request;
      download->current_.reset();
      if (request->Failed()) {
        download->Finish([&] { throw IoError(request->ErrorMessage()); });
        co_return;
      }
      intactFiles_.insert(bundle.FileName());
    }
    // Skipped bundles count as well, since the total includes them: with 300 bytes here already
    // and 100 to fetch, progress goes from 0.75 to 1.
    download->finishedBytes_ += bundle.Size;
  }
  download->Finish([this] { AdoptCompleteManifests(); });
}

void BundleManager::AdoptCompleteManifests() {
  const auto isIntact = [this](const BundleInfo& bundle) { return intactFiles_.contains(bundle.FileName()); };
  // Loops over a copy, because Adopt erases from fetched_ while it still uses the name and
  // manifest it was given.
  for (const auto& [name, manifest] : Manifests(fetched_)) {
    if (std::ranges::all_of(manifest.Bundles, isIntact)) Adopt(name, manifest);
  }
}

void BundleManager::Adopt(const std::string& name, const BundleManifest& manifest) {
  fetched_.erase(name);
  if (inEffect_[name] == manifest) return;
  // Written first: if this throws, the library and the old bundles are left as they were.
  ReplaceFile(DownloadFolder() / BundleManifest::FileName(name), manifest.Write());
  const BundleManifest old = std::exchange(inEffect_[name], manifest);
  assets_.reset();
  if (logging_) Debug::Log(fmt::format("The bundles \"{}\" are now at version {}.", name, manifest.Version));

  const std::vector<BundleInfo> inUse = BundlesOf(inEffect_);
  for (const BundleInfo& bundle : old.Bundles) {
    // Compared with all manifests in effect, the new one included: if the old one listed A and B
    // and the new one lists B and C, only A is deleted, and only if no other manifest lists it.
    if (std::ranges::count(inUse, bundle.FileName(), &BundleInfo::FileName) > 0) continue;
    std::error_code ignored;
    // Only the download folder is cleaned; for a bundle that was merely shipped this does nothing.
    fs::remove(DownloadFolder() / bundle.FileName(), ignored);
    intactFiles_.erase(bundle.FileName());
  }
}

std::vector<BundleInfo> BundleManager::BundlesOf(const Manifests& manifests) {
  std::vector<BundleInfo> bundles;
  // The order is that of the manifest names, which matters because BundleSource lets the later of
  // two bundles win.
  for (const auto& [name, manifest] : manifests) std::ranges::copy(manifest.Bundles, std::back_inserter(bundles));
  return bundles;
}

std::string BundleManager::UrlOf(const std::string& fileName) const {
  if (downloadUrl_.empty()) return "bundles/" + fileName;
  return fmt::format("{}/{}", TrimEnd(downloadUrl_, "/"), fileName);
}

std::string BundleManager::FormatBytes(std::uint64_t bytes) {
  constexpr std::array kUnits{"KB", "MB", "GB"};
  if (bytes < 1024) return fmt::format("{} B", bytes);
  double amount = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  // Stops at the last unit: 3145728 bytes are 3072 KB and so "3.00 MB", while 2048 GB stay
  // "2048.00 GB".
  for (; amount >= 1024 && unit + 1 < kUnits.size(); ++unit) amount /= 1024;
  return fmt::format("{:.2f} {}", amount, kUnits[unit]);
}

}  // namespace pulselane
