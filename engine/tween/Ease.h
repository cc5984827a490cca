#pragma once

namespace pulselane {

/// How a tween spreads its change over its time. "In" starts slowly, "Out" ends slowly, "Back" overshoots.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

/// The share of the change that is done at `t`, which runs from 0 to 1.
constexpr float Eased(Ease ease, float t) {
  constexpr float kOvershoot = 1.70158f;
  const float left = 1 - t;
  switch (ease) {
    case Ease::Linear: break;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - left * left;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * left * left;
    case Ease::OutBack: return 1 - left * left * ((kOvershoot + 1) * left - kOvershoot);
  }
  return t;
}

}  // namespace pulselane
