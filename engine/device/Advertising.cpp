#include "engine/device/Advertising.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Global.h"
#include "base/text/Strings.h"
#include "engine/device/SystemInfo.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"
#include "engine/ui/ImmediateUi.h"

namespace pulselane {
namespace {

// The spaces matter to a text search: without them "AT BE" would hold "TB", which is no entry of
// the list.
constexpr std::string_view kEuRegions =
    "AT BE BG CY CZ DE DK EE ES FI FR GR HR HU IE IT LT LU LV MT NL PL PT RO SE SI SK";

/// What the player did with the placeholder in one frame.
enum class Touch { None, Advertisement, Close };

/// Laid out in hundredths of the screen's width and height.
Touch DrawPlaceholder(double secondsLeft) {
  const Vector2 unit = Application::Get().ScreenSize() / 100.0f;
  const auto area = [unit](float x, float y, float width, float height) {
    return Rect{x * unit.x, y * unit.y, width * unit.x, height * unit.y};
  };
  // Runs from 0 towards 1: with 0.75 of 3 seconds left it is 0.75, and the bar is 52.5 of its 70
  // units wide.
  const auto watched = static_cast<float>(1 - secondsLeft / Advertising::kVideoSeconds);

  ImmediateUi::Box(area(0, 0, 100, 100), {0.05f, 0.04f, 0.12f});
  ImmediateUi::Box(area(15, 55, 70, 0.8f), {1, 1, 1, 0.15f});
  ImmediateUi::Box(area(15, 55, 70 * watched, 0.8f), {0.25f, 0.85f, 1});
  ImmediateUi::SetFontSize(7 * unit.x);
  const bool clicked = ImmediateUi::Button(area(15, 33, 70, 19), "Advertisement");
  ImmediateUi::SetFontSize(4 * unit.x);
  // Rounded up, so 2.1 seconds left read as 3, and 0 is not shown because Update closes first.
  ImmediateUi::Label(area(15, 57, 70, 5), fmt::format("Reward in {} s", std::ceil(secondsLeft)));
  const bool closed = ImmediateUi::Button(area(74, 2, 22, 5), "Close");
  // Close wins should both buttons report a click in one frame.
  return closed ? Touch::Close : clicked ? Touch::Advertisement : Touch::None;
}

}  // namespace

// `frame_` is the last member, so the state that Update reads is built before it and destroyed
// after it.
Advertising::Advertising() : frame_(ImmediateUi::Subscribe([this] { Update(); })) {}

Advertising& Advertising::Get() { return Global<Advertising>::Get(); }

void Advertising::Initialize(std::string_view appId, std::string_view appKey,
                             std::function<void(const std::optional<AdFailure>&)> report) {
  // Set at once, though the report comes later; a later call with an empty id or key turns loading
  // off again.
  initialized_ = !appId.empty() && !appKey.empty();
  std::optional<AdFailure> failure;
  if (!initialized_) failure = {"no-credentials", "Advertising needs an application id and key."};
  if (report) Application::Get().Post([report = std::move(report), failure] { report(failure); });
}

void Advertising::RequestUserLocation(std::function<void(UserLocation)> report) {
  Application::Get().Post([report = std::move(report)] {
    const std::string region = SystemInfo::Region();
    if (region.empty()) return report(UserLocation::Unknown);
    report(Contains(kEuRegions, region) ? UserLocation::InsideEu : UserLocation::OutsideEu);
  });
}

void Advertising::LoadRewardedVideo(const std::string& placement, const Parameters&) {
  Load(placement, readyVideos_, RewardedVideo);
}

void Advertising::LoadInterstitial(const std::string& placement, const Parameters&) {
  Load(placement, readyInterstitials_, Interstitial);
}

void Advertising::ShowRewardedVideo(const std::string& placement) {
  // Taken before the task is posted, so a second call in the same frame finds nothing ready. The
  // video is used up even if another one is still showing and PlayFailed follows.
  const bool wasReady = readyVideos_.erase(placement) > 0;
  Application::Get().Post([this, placement, wasReady] {
    if (wasReady && !showing_) return Start(placement);
    Debug::GuardEach(RewardedVideo.PlayFailed, placement, AdFailure{"not-ready", "No video is ready to be shown."});
  });
}

void Advertising::Load(const std::string& placement, std::set<std::string>& ready, LoadReports& reports) {
  Trace("loading", placement);
  // The references are to members of this object and outlive the call; the placement is copied
  // because the caller's string may not. `initialized_` is read when the task runs, not when
  // loading was asked for.
  Application::Get().Post([this, placement, &ready, &reports] {
    if (!initialized_)
      return Debug::GuardEach(reports.LoadFailed, placement,
                              AdFailure{"not-started", "Advertising has not been started."});
    // Ready before the report, so that a listener of Loaded can show the video straight away.
    ready.insert(placement);
    Debug::GuardEach(reports.Loaded, placement);
  });
}

void Advertising::Start(const std::string& placement) {
  Trace("showing", placement);
  showing_ = {.Placement = placement, .CountedAt = Clock::RealTime()};
  Application::Get().SetPaused(PauseReason::Advertising, true);
  Debug::GuardEach(RewardedVideo.PlayStarted, placement);
}

void Advertising::Update() {
  if (!showing_) return;
  const double now = Clock::RealTime();
  // The mark moves on in every frame, focused or not. Ten seconds spent in another window are thus
  // dropped, instead of being charged on return.
  const double passed = now - std::exchange(showing_->CountedAt, now);
  if (Application::Get().IsFocused()) showing_->SecondsLeft -= passed;
  if (showing_->SecondsLeft <= 0) return Close(true);

  const Touch touch = DrawPlaceholder(showing_->SecondsLeft);
  if (touch == Touch::Advertisement) Debug::GuardEach(RewardedVideo.Clicked, showing_->Placement);
  if (touch == Touch::Close) Close(false);
}

void Advertising::Close(bool rewarded) {
  // Emptied before any report, so listeners find IsShowing false. Needs a video that is showing;
  // the placement is copied out because the reports still name it.
  const std::string placement = std::exchange(showing_, std::nullopt)->Placement;
  Trace("closing", placement);
  Application::Get().SetPaused(PauseReason::Advertising, false);
  if (rewarded) {
    Debug::GuardEach(RewardedVideo.Rewarded, placement);
    Debug::GuardEach(RewardedVideo.PlayEnded, placement);
  }
  Debug::GuardEach(RewardedVideo.Closed, placement, rewarded);
}

void Advertising::Trace(std::string_view what, const std::string& placement) const {
  if (debugLog_) Debug::Log(fmt::format("Advertising: {} {}", what, placement));
}

}  // namespace pulselane
