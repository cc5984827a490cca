/*
 * Registers the settings of the outside services by name for reflection, and hands out the config
 * through Get.
 */
#include "game/data/services/ServiceConfig.h"

namespace pulselane {

void ServiceConfig::Describe(TypeBuilder<ServiceConfig>& type) {
  // A new setting needs its line here as well as its member, or reflection does not know it.
  type.Base<ConfigBase>()
      .Field("TuningHost", &ServiceConfig::TuningHost)
      .Field("TuningBucket", &ServiceConfig::TuningBucket)
      .Field("AdsAppId", &ServiceConfig::AdsAppId)
      .Field("AdsAppKey", &ServiceConfig::AdsAppKey)
      .Field("RewardVideoId", &ServiceConfig::RewardVideoId)
      .Field("InterstitialId", &ServiceConfig::InterstitialId)
      .Field("AttributionKey", &ServiceConfig::AttributionKey)
      .Field("AnalyticsKey", &ServiceConfig::AnalyticsKey);
}

ServiceConfig& ServiceConfig::Get() { return Require<ServiceConfig>(); }

}  // namespace pulselane
