/*
 * Runs rewarded videos on phones, from request to reward. Init starts the advertising service and
 * asks for the first video and interstitial; the handlers added at creation log what the service
 * reports, and request another video once one has ended, closed or failed to play. A reward report
 * only raises a flag, and the next Update runs the stored action and keeps the name that it
 * returns. Off the phone ShowVideo runs its action directly, without the service.
 */
#include "game/data/services/AdsMgr.h"

#include <fmt/format.h>

#include "base/Debug.h"
#include "engine/device/Advertising.h"
#include "framework/core/FApplication.h"
#include "framework/core/StartAttributes.h"
#include "framework/execution/Timer.h"
#include "game/data/services/AnalyzeMgr.h"
#include "game/data/services/ServiceConfig.h"

namespace pulselane {
namespace {

// Kept outside the manager, so that JustPlayAds can be asked without an instance.
bool& JustPlayed() { return Global<bool, AdsMgr>::Get(); }

void Trace(std::string_view report) { Debug::Log(fmt::format("Advertising: {}", report)); }

void TraceFailure(std::string_view what, const AdFailure& failure) {
  Trace(fmt::format("{} failed with {}, {}", what, failure.Code, failure.Message));
}

void OnLocation(UserLocation location) {
  Trace("the user's location is " + Any(location).ToString());
  Advertising& service = Advertising::Get();
  // The dialog is only for users inside the EU whose consent is still unset, so a choice already
  // stored is not asked for again.
  if (location == UserLocation::InsideEu && service.Consent() == ConsentLevel::Unset) service.ShowConsentDialog();
}

void OnStarted(const std::optional<AdFailure>& failure) {
  failure ? Debug::LogError("Advertising could not start: " + failure->Message) : Trace("started");
}

}  // namespace

void AdsMgr::Describe(TypeBuilder<AdsMgr>& type) {
  type.Base<Behaviour>().Attribute(GameStartAttribute()).StaticMethod("Init", &Init, GameStartAttribute());
}

void AdsMgr::Init() {
  if (!FApplication::IsMobile()) return;
  // Taking the instance first has OnCreate add its handlers before the loads below can report
  // anything.
  const auto self = Ins();
  Advertising& service = Advertising::Get();
  service.SetDebugLog(true);
  service.RequestUserLocation(OnLocation);
  service.Initialize(ServiceConfig::Get().AdsAppId, ServiceConfig::Get().AdsAppKey, OnStarted);
  self->LoadVideo();
  self->LoadInterstitial();
}

// Kept on purpose: the manager listens to the service's reports from its creation rather than from the first load of
// each kind, which follows at once; no report can come before a load.
void AdsMgr::OnCreate() {
  ListenToLoads(Advertising::Get().RewardedVideo);
  ListenToLoads(Advertising::Get().Interstitial);
  ListenToPlays(Advertising::Get().RewardedVideo);
}

void AdsMgr::ListenToLoads(Advertising::LoadReports& loads) {
  reports_.push_back(loads.Loaded.Add([](const std::string& placement) { Trace("loaded " + placement); }));
  reports_.push_back(loads.LoadFailed.Add(
      [](const std::string& placement, const AdFailure& failure) { TraceFailure("loading " + placement, failure); }));
}

void AdsMgr::ListenToPlays(Advertising::VideoReports& video) {
  // The handlers here capture the manager, so their subscriptions are kept in its own list and are
  // destroyed with it. They read position_ when the report arrives, which gives the position of
  // the latest Show.
  reports_.push_back(video.PlayStarted.Add([this](const std::string&) {
    AnalyzeMgr::LogEvent("adv_show_success", {{"position", position_}});
    Trace("the video started");
  }));
  reports_.push_back(video.PlayEnded.Add([this](const std::string&) {
    Trace("the video ended");
    LoadVideo();
  }));
  reports_.push_back(video.PlayFailed.Add([this](const std::string&, const AdFailure& failure) {
    TraceFailure("playing the video", failure);
    LoadVideo();
  }));
  reports_.push_back(video.Closed.Add([this](const std::string&, bool rewarded) {
    Trace(rewarded ? "the video was closed with its reward" : "the video was closed without its reward");
    LoadVideo();
  }));
  reports_.push_back(video.Clicked.Add([](const std::string&) { Trace("the video was clicked"); }));
  reports_.push_back(video.Rewarded.Add([this](const std::string&) {
    // Only marks the reward as due: the action runs from Update, not inside the service's
    // callback.
    rewardIsDue_ = true;
    // This reward's action has yet to run, so "given" names the previous reward.
    AnalyzeMgr::LogEvent("adv_given_success", {{"position", position_}, {"given", lastGiven_}});
    Trace("the reward was earned");
  }));
}

// The request events spell their attribute "pisition", and the reports that are built on them rely on it.
void AdsMgr::LoadVideo() {
  const std::string& placement = ServiceConfig::Get().RewardVideoId;
  // The reports of a video's end, failure and closing all lead here; a video that is already at
  // hand is not requested again.
  if (Advertising::Get().IsRewardedVideoReady(placement)) return;
  Advertising::Get().LoadRewardedVideo(placement);
  AnalyzeMgr::LogEvent("adv_request", {{"pisition", position_}});
}

void AdsMgr::LoadInterstitial() {
  const std::string& placement = ServiceConfig::Get().InterstitialId;
  if (Advertising::Get().IsInterstitialReady(placement)) return;
  Advertising::Get().LoadInterstitial(placement);
  AnalyzeMgr::LogEvent("adi_request", {{"pisition", position_}});
}

void AdsMgr::ShowVideo(const std::string& position, RewardAction callback) {
  if (FApplication::IsMobile()) {
    Ins()->Show(position, std::move(callback));
  } else if (callback) {
    // The returned name is dropped here, so lastGiven_ stays as it was.
    callback();
  }
}

void AdsMgr::Show(const std::string& position, RewardAction callback) {
  AnalyzeMgr::LogEvent("adv_button_click", {{"position", position}});
  // Stored even when no video is ready. If A asks too early and B asks once a video has loaded,
  // the reward runs B's action, and A's has been replaced.
  rewardAction_ = std::move(callback);
  position_ = position;

  const std::string& placement = ServiceConfig::Get().RewardVideoId;
  // position_ is set by now, so the request event carries the position that asked.
  if (!Advertising::Get().IsRewardedVideoReady(placement)) return LoadVideo();
  Trace("showing the video");
  // Raised before the video is shown, so that it already holds if showing pauses the application
  // at once.
  SetJustPlayAds(true);
  Timer::Register(1, [] { SetJustPlayAds(false); });
  Advertising::Get().ShowRewardedVideo(placement);
}

bool AdsMgr::JustPlayAds() { return JustPlayed(); }

void AdsMgr::SetJustPlayAds(bool justPlayAds) { JustPlayed() = justPlayAds; }

std::string AdsMgr::RealReward() {
  rewardIsDue_ = true;
  return lastGiven_;
}

// The action is taken before it runs: one that throws is logged by the frame, and does not run again.
void AdsMgr::Update() {
  // Reads and clears the flag in one step: two reports before the same frame run the action once.
  if (!std::exchange(rewardIsDue_, false)) return;
  // Cleared first, so that a missing or throwing action leaves an empty name instead of an older
  // reward's.
  lastGiven_.clear();
  if (const RewardAction action = std::exchange(rewardAction_, nullptr)) lastGiven_ = action();
}

}  // namespace pulselane
