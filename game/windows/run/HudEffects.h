#pragma once

#include <string_view>

#include "engine/host/RoutineRunner.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/graphics/Label.h"
#include "framework/services/pools/PrefabPool.h"

namespace pulselane {

class IPlayerView;
class Window_Game;

/// What moves on the head-up display. Every effect ends with the window's objects, which this must not die before.
class HudEffects {
 public:
  explicit HudEffects(const Window_Game& window);

  /// Lets a text rise beside the score for a moment. Pops of gains in quick succession rise side by side.
  void PopScore(std::string_view text);
  /// Sends three sparks, one after another, from the character to the energy bar.
  void SendSparks(Handle<IPlayerView> player);
  /// Stops the combo badge's running pulse and runs `pulse` in its place.
  void PulseBadge(Routine pulse);

  /// The drop-time banner comes from the left, overshoots and settles. It leaves to the right. Both start from its
  /// place in the window's template.
  void MoveBannerIn(const Handle<RectTransform>& banner);
  void MoveBannerOut(const Handle<RectTransform>& banner);

 private:
  void SendSpark(const Handle<IPlayerView>& player);

  Handle<Transform> popOrigin_;
  Handle<Transform> energyBar_;
  /// Kept on purpose: the drop-time banner's place, relative to its anchors, taken when the window is made rather than
  /// as a world position a frame later: a world position would be wrong once the window has been resized.
  Vector2 bannerHome_;
  PrefabPool<RichLabel> pops_;
  PrefabPool<RectTransform> sparks_;
  RoutineHandle pulse_;
  Tween bannerMove_;
};

}  // namespace pulselane
