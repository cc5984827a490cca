#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/device/Advertising.h"
#include "framework/core/MonoSingleton.h"

namespace pulselane {

/// Keeps a rewarded video loaded, shows it on request and hands out its reward. Only phones have advertising.
class AdsMgr : public MonoSingleton<AdsMgr> {
 public:
  /// Gives the reward, and returns the name of what it gave.
  using RewardAction = std::function<std::string()>;

  static void Describe(TypeBuilder<AdsMgr>& type);
  static void Init();

  /// `callback` runs in the frame after the next reward, which may be long after its caller has gone. When no video
  /// is ready one is only requested. Off the phone `callback` runs at once.
  static void ShowVideo(const std::string& position, RewardAction callback);

  /// True for a second of game time after a video was shown: the video is why the application was paused.
  static bool JustPlayAds();
  static void SetJustPlayAds(bool justPlayAds);

  /// These request an advertisement unless one is ready.
  void LoadVideo();
  void LoadInterstitial();

  /// Has the stored action run as if its reward had been earned. Returns what the previous action gave.
  std::string RealReward();

 private:
  void OnCreate() override;
  void Update() override;

  void ListenToLoads(Advertising::LoadReports& loads);
  void ListenToPlays(Advertising::VideoReports& video);
  void Show(const std::string& position, RewardAction callback);

  RewardAction rewardAction_;
  bool rewardIsDue_ = false;
  std::string lastGiven_;
  std::string position_;
  std::vector<Subscription> reports_;
};

}  // namespace pulselane
