#pragma once

#include <string>

#include "framework/core/ConfigBase.h"

namespace pulselane {

/// What the outside services know this build by.
class ServiceConfig : public ConfigBase {
 public:
  static void Describe(TypeBuilder<ServiceConfig>& type);

  /// Throws `FileNotFoundError` when the build lacks the asset.
  static ServiceConfig& Get();

  /// The scheme and host of the file store with the remote tuning; empty for none.
  std::string TuningHost;
  std::string TuningBucket;

  std::string AdsAppId;
  std::string AdsAppKey;
  std::string RewardVideoId;
  std::string InterstitialId;

  std::string AttributionKey;
  std::string AnalyticsKey;
};

}  // namespace pulselane
