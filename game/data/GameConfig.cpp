#include "game/data/GameConfig.h"

#include "game/startup/Launch.h"

namespace pulselane {

void GameConfig::Describe(TypeBuilder<GameConfig>& type) {
  type.Base<ConfigBase>()
      .Field("Version", &GameConfig::Version)
      .Field("NineSongListUri", &GameConfig::NineSongListUri)
      .Field("NineAndFiveSongListUri", &GameConfig::NineAndFiveSongListUri);
}

GameConfig& GameConfig::Get() { return Require<GameConfig>(); }

const std::string& GameConfig::SongListUri() const {
  return Launch::IsNine() ? NineSongListUri : NineAndFiveSongListUri;
}

void ServiceConfig::Describe(TypeBuilder<ServiceConfig>& type) {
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
