#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/async/Routine.h"
#include "framework/Runtime/UI/views/View.h"
#include "game/play/player/IPlayerView.h"
#include "game/play/run/GameState.h"
#include "game/windows/run/RunVM.h"

namespace pulselane {

class CustomButton;
class HudEffects;
class Image;
class RectTransform;
class RichLabel;

/// Mirrors the figures of the current run, which must have been built.
class Window_GameVM : public RunVM {
 public:
  Window_GameVM(int soundId, Handle<IPlayerView> playerView);

  ObservableProperty<int> Energy;
  ObservableProperty<int> MaxEnergy;
  ObservableProperty<int> CurrentHp;
  ObservableProperty<int> MaxHp;
  ObservableProperty<int> ContinuousHitCount;
  ObservableProperty<int> Score;
  /// The share of the song that has been played. It is below 0 while the song clock is.
  ObservableProperty<float> Progress;
  ObservableProperty<pulselane::GameState> GameState;
  /// Where the energy sparks come from.
  const Handle<IPlayerView> PlayerView;
  /// The song's id, fixed at construction.
  ObservableProperty<int> musicId;

 private:
  // Kept on purpose: the mirrors end with the model, so that no listener outlives what it writes to.
  std::vector<Subscription> mirrors_;
};

/// The head-up display of a run. It starts the song, and turns a pause, a death and the song's end into overlays.
class Window_Game : public View {
 public:
  static void Describe(TypeBuilder<Window_Game>& type);

  Window_Game();
  ~Window_Game() override;

  /// Starts the song. Kept on purpose: not while the run is paused, as a tap on the hint under the pause overlay would
  /// start it unseen.
  void CloseHint();
  /// Opens the pause overlay. Kept on purpose: it takes the place of a running countdown, and does nothing while the
  /// player is dead, or after the end, where the revive or the result overlay stands and a pause would cover it with a
  /// run that cannot go on.
  void Pause();

  Handle<Image> Item_HpTemplate;
  Handle<RichLabel> TxtHp;
  Handle<Image> ImgEnergy;
  Handle<RichLabel> TxtScore;
  Handle<RichLabel> TxtAddScore;
  Handle<RichLabel> TxtPerfectCount;
  Handle<Image> ImgPerfect;
  Handle<Image> ImgGameProgress;
  Handle<RectTransform> ImgEnergyEffect;
  Handle<RectTransform> ImgDropTime;
  Handle<CustomButton> PauseBtn;
  Handle<CustomButton> CloseHintBtn;
  Handle<RectTransform> HandleHint;
  Handle<CustomButton> BtnGuide;
  Handle<RectTransform> GuideContent;

 private:
  void Start() override;
  void OnHide() override;
  void OnVmChange() override;
  UILevel GetUILevel() const override { return UILevel::Common; }

  void BindEnergy(const Window_GameVM& vm);
  void BindScore(const Window_GameVM& vm);
  void BindHealth(const Window_GameVM& vm);
  void ShowHealth(int health);
  void OfferGuide();

  void EndGame(bool finish);
  void PlayerDead();
  void OnPause(bool pause);

  // The display's effects.
  /// Lets the text of a score gain rise beside the score.
  void TxtAddScorePop(std::string_view content);
  /// Sends sparks from the character to the energy bar.
  void FlyEffect();
  /// Starts the combo badge's pulse over.
  void PerfectDoShake();
  /// The combo badge's pulse: it grows and settles back.
  Routine Shake(Handle<Transform> trans);
  /// The drop-time banner comes in, or leaves.
  void MoveIn(const Handle<RectTransform>& trans);
  void MoveOut(const Handle<RectTransform>& trans);

  std::unique_ptr<HudEffects> effects_;
  std::vector<Handle<Image>> hpIcons_;
  Subscription applicationPause_;
  int shownEnergy_ = 0;
  int shownScore_ = 0;
};

}  // namespace pulselane
