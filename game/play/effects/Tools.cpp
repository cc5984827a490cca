/*
 * Runs colour fades and moves as coroutines that add up frame time and yield after each step. The
 * public functions pass a routine to `Executors::RunOnCoroutine` and return its result, by which
 * the caller can wait or cancel.
 */
#include "game/play/effects/Tools.h"

#include "base/Error.h"
#include "engine/host/Clock.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"
#include "framework/execution/Executors.h"

namespace pulselane::Tools {
namespace {

Routine Fade(std::shared_ptr<Material> material, Color target, float time, ColorWriter write, ColorReader read) {
  // Read once, so that each step blends from the same start and not from the colour that the last
  // step wrote.
  const Color old = read ? read(*material) : material->Tint;
  for (float elapsed = 0; elapsed < time;) {
    // Time is added before the blend: with a `time` of 0.2 and frames of 0.08 the shares are 0.4,
    // 0.8 and 1.2, so the fade does not stop short of its end.
    elapsed += Clock::DeltaTime();
    const Color color = Lerp(old, target, elapsed / time);
    if (write) {
      write(*material, color);
    } else {
      material->Tint = color;
    }
    co_yield NextFrame;
  }
}

Vector3 MoveTowards(Vector3 from, Vector3 to, float maxDistance) {
  const float distance = glm::distance(from, to);
  // The first case also covers equal points, where the division would be by zero. With 10 to go
  // and a limit of 2.5, the share is 0.25.
  return distance <= maxDistance ? to : Lerp(from, to, maxDistance / distance);
}

Routine Move(Handle<Transform> transform, Vector3 target, float time) {
  // Fixed from the starting distance: 4 units in 2 seconds give a speed of 2, and a frame of 0.5
  // then moves 1 unit.
  const float speed = glm::distance(transform->Position(), target) / time;
  for (float elapsed = 0; elapsed < time;) {
    elapsed += Clock::DeltaTime();
    transform->SetPosition(MoveTowards(transform->Position(), target, speed * Clock::DeltaTime()));
    co_yield NextFrame;
  }
}

}  // namespace

std::shared_ptr<IAsyncResult<>> FadeMatColor(std::shared_ptr<Material> material, Color target, float time,
                                             ColorWriter changeColorAction, ColorReader getColorAction) {
  // Kept on purpose: a fade without a material fails at the call, naming it, rather than at its first step.
  if (!material) throw ArgumentNullError("material");
  return Executors::RunOnCoroutine(
      Fade(std::move(material), target, time, std::move(changeColorAction), std::move(getColorAction)));
}

std::shared_ptr<IAsyncResult<>> MoveTo(Handle<Transform> transform, Vector3 target, float time) {
  return Executors::RunOnCoroutine(Move(std::move(transform), target, time));
}

}  // namespace pulselane::Tools
