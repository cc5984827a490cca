#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/Event.h"
#include "engine/render/world/Drawable.h"
#include "engine/scene/Behaviour.h"
#include "game/play/run/GameContext.h"
#include "game/play/run/GameState.h"

namespace pulselane {

class ParticleSystem;

/// On the root of a one-shot particle effect. Inside a run it takes on the colour theme and the drop-time colours.
class ParticlesPlayer : public Behaviour {
 public:
  /// A renderer with its colour for each theme.
  struct RenderToListColor {
    static void Describe(TypeBuilder<RenderToListColor>& type);

    Handle<Drawable> Renderer;
    std::vector<Color> Colors;
  };

  /// A renderer with its colour for drop time.
  struct RenderToColor {
    static void Describe(TypeBuilder<RenderToColor>& type);

    Handle<Drawable> Renderer;
    pulselane::Color Color;
  };

  static void Describe(TypeBuilder<ParticlesPlayer>& type);

  /// Prepares the effect, the first time or when `forceInit` is set, and hides it. A play lasts `time` seconds, by
  /// default the longest `Duration` among the systems; `speed` is then added to the x of each system's velocity
  /// multiplier. `onFinish` runs at the end of each play.
  void Init(std::optional<float> time, float scale, float speed, bool autoDestroy, std::function<void()> onFinish,
            bool forceInit);
  /// Shows the effect from its start. One that was never prepared destroys itself afterwards.
  void PlayParticle();
  /// Destroys the effect.
  void StopParticle();

  void OnColorThemeChanged(int index);
  void OnGameStateChanged(GameState state);

  std::vector<RenderToListColor> NormalColorDic;
  std::vector<RenderToColor> DropTimeColorDic;

 protected:
  void OnDestroy() override;

 private:
  void JoinRun();
  void Finish();

  std::vector<Handle<ParticleSystem>> particleSystems_;
  std::function<void()> onFinish_;
  float duration_ = 0;
  bool autoDestroy_ = false;
  bool isInit_ = false;
  GameState state_ = GameState::NormalTime;
  RunHandle run_;
  Subscription stateListener_;
  Subscription themeListener_;
};

}  // namespace pulselane
