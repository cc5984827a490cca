#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/Event.h"

namespace pulselane {

/// Why an advertisement could not be loaded or played.
struct AdFailure {
  std::string Code;
  std::string Message;
};

/// Where the user is, as far as consent rules go.
enum class UserLocation { Unknown, InsideEu, OutsideEu };

/// What the user allows advertising to do with their data.
enum class ConsentLevel { Unset, Personalized, NonPersonalized };

/// The advertising service. The local one has a single advertisement: a full-screen placeholder that pauses the
/// application for three seconds in front of the player, and can be closed early at the cost of the reward.
///
/// Reports arrive on the main thread, never from within the call that asked for them. Each names its placement.
class Advertising {
 public:
  static constexpr double kVideoSeconds = 3;

  using Parameters = std::map<std::string, std::string>;

  /// The reports of loading one kind of advertisement.
  struct LoadReports {
    Event<const std::string&> Loaded;
    Event<const std::string&, const AdFailure&> LoadFailed;
  };

  /// A video watched to its end reports PlayStarted, Rewarded, PlayEnded and Closed, in that order; one that is closed
  /// early only PlayStarted and Closed. The application has resumed by the time of Rewarded or Closed.
  struct VideoReports : LoadReports {
    Event<const std::string&> PlayStarted;
    Event<const std::string&> PlayEnded;
    Event<const std::string&, const AdFailure&> PlayFailed;
    Event<const std::string&> Clicked;
    Event<const std::string&> Rewarded;
    Event<const std::string&, bool> Closed;  ///< With whether the reward was earned.
  };

  Advertising();
  static Advertising& Get();

  VideoReports RewardedVideo;
  LoadReports Interstitial;

  void SetDebugLog(bool enabled) { debugLog_ = enabled; }
  /// `report` gets the failure, or none on success. Until it has succeeded, every load fails.
  void Initialize(std::string_view appId, std::string_view appKey,
                  std::function<void(const std::optional<AdFailure>&)> report);

  /// Goes by the region of the user's locale.
  void RequestUserLocation(std::function<void(UserLocation)> report);
  ConsentLevel Consent() const { return consent_; }
  /// The placeholder uses no personal data, so this settles on NonPersonalized without troubling the player.
  void ShowConsentDialog() { consent_ = ConsentLevel::NonPersonalized; }

  void LoadRewardedVideo(const std::string& placement, const Parameters& parameters = {});
  bool IsRewardedVideoReady(const std::string& placement) const { return readyVideos_.contains(placement); }
  /// Uses the loaded video up. Reports PlayFailed when none is ready or one is being shown.
  void ShowRewardedVideo(const std::string& placement);
  bool IsShowing() const { return showing_.has_value(); }

  void LoadInterstitial(const std::string& placement, const Parameters& parameters = {});
  bool IsInterstitialReady(const std::string& placement) const { return readyInterstitials_.contains(placement); }

 private:
  struct Showing {
    std::string Placement;
    double SecondsLeft = kVideoSeconds;
    double CountedAt = 0;
  };

  void Load(const std::string& placement, std::set<std::string>& ready, LoadReports& reports);
  void Start(const std::string& placement);
  void Update();
  void Close(bool rewarded);
  void Trace(std::string_view what, const std::string& placement) const;

  bool initialized_ = false;
  bool debugLog_ = false;
  ConsentLevel consent_ = ConsentLevel::Unset;
  std::set<std::string> readyVideos_;
  std::set<std::string> readyInterstitials_;
  std::optional<Showing> showing_;
  Subscription frame_;
};

}  // namespace pulselane
