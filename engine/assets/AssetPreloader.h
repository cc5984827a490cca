#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "base/json/Json.h"
#include "engine/assets/AssetId.h"

namespace pulselane {

class Asset;
class AssetSource;

/// An asset's file, taken as far as it can be without the main thread. Empty when there is no such file.
struct AssetData {
  /// The finished asset, for a type with an `AssetFormat`.
  std::shared_ptr<Asset> Decoded;
  /// What to build it from, for any other.
  std::optional<Json> Document;

  /// Throws, naming the file, when it is damaged. Any thread may read.
  static AssetData Read(const AssetSource& source, const AssetId& id);
};

/// Reads an asset and all that it refers to on the pool, side by side, so that building it leaves little to do.
class AssetPreloader : public std::enable_shared_from_this<AssetPreloader> {
 public:
  /// The assets in `loaded` are passed over.
  AssetPreloader(std::shared_ptr<const AssetSource> source, std::set<AssetId> loaded);

  /// `onDone` is posted to the main thread when everything has been read.
  void Start(const AssetId& id, std::function<void()> onDone);

  /// The share of the files found so far that have been read.
  float Progress() const;

  /// What was read for `id`, if anything was. Rethrows the failure to read it.
  std::optional<AssetData> Take(const AssetId& id);

 private:
  struct Outcome {
    AssetData Data;
    std::exception_ptr Failure;
  };

  void Enqueue(const AssetId& id);
  Outcome Preload(const AssetId& id);
  void Store(const AssetId& id, Outcome outcome);

  const std::shared_ptr<const AssetSource> source_;
  mutable std::mutex mutex_;
  std::set<AssetId> seen_;
  std::map<AssetId, Outcome> outcomes_;
  std::function<void()> onDone_;
  int started_ = 0;
  int finished_ = 0;
};

}  // namespace pulselane
