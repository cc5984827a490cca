/*
 * Starts the social platform, attribution, the app platform's dependency check and analytics on
 * phones, and passes the game's events on to analytics. The debug switch is read while attribution
 * and analytics start, so a change after Init does not reach them. Each event sent also carries a
 * mark for the first run, taken from the player's profile.
 */
#include "game/data/services/AnalyzeMgr.h"

#include "base/Debug.h"
#include "engine/device/Analytics.h"
#include "engine/device/PlatformServices.h"
#include "framework/core/FApplication.h"
#include "framework/core/StartAttributes.h"
#include "game/data/UserManager.h"
#include "game/data/services/ServiceConfig.h"
#include "game/startup/Launch.h"

namespace pulselane {
namespace {

void StartAttribution() {
  // The tracker is a component and needs an object to carry it, one that outlasts the scene it was
  // created in.
  const auto object = SceneObject::Create("Attribution");
  object->KeepAcrossScenes();
  object->AddComponent<AttributionTracker>()->Initialize(ServiceConfig::Get().AttributionKey, "",
                                                         AnalyzeMgr::EnableDebug(), AnalyzeMgr::EnableDebug());
}

void OnAppPlatformChecked(DependencyStatus status) {
  if (status == DependencyStatus::Available) return Debug::Log("The app platform is ready.");
  Debug::LogError("The app platform lacks a dependency: " + Any(status).ToString());
}

void StartAnalytics() {
  Analytics::Get().Initialize(ServiceConfig::Get().AnalyticsKey, Launch::IsNine() ? "AndroidNine" : "AndroidMix");
  Analytics::Get().SetLogEnabled(AnalyzeMgr::EnableDebug());
}

bool& DebugSwitch() { return Global<bool, AnalyzeMgr>::Get(); }

}  // namespace

bool AnalyzeMgr::EnableDebug() { return DebugSwitch(); }

void AnalyzeMgr::SetEnableDebug(bool enableDebug) { DebugSwitch() = enableDebug; }

void AnalyzeMgr::Describe(TypeBuilder<AnalyzeMgr>& type) {
  type.Attribute(GameStartAttribute()).StaticMethod("Init", &Init, GameStartAttribute());
}

void AnalyzeMgr::Init() {
  if (!FApplication::IsMobile()) return;
  SocialPlatform::Get().Initialize();
  StartAttribution();
  AppPlatform::CheckAndFixDependencies(OnAppPlatformChecked);
  StartAnalytics();
}

void AnalyzeMgr::LogEvent(std::string_view key, const Attributes& keyValues) {
  if (!FApplication::IsMobile()) return;
  std::map<std::string, std::string> attributes;
  for (const auto& [name, value] : keyValues) attributes[name] = value;
  // Set after the caller's attributes, so it wins over a "player" among them: during the first run
  // {"player", "x"} is sent as "1".
  attributes["player"] = UserManager::Ins()->FirstLogin.Value() ? "1" : "0";
  Analytics::Get().LogEvent(key, attributes);
}

}  // namespace pulselane
