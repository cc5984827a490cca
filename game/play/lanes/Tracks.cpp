/*
 * Works out which part of the plane each lane covers, and fades its border in and out. `OnCreate`
 * takes the border's material, remembers its colour as the lit one, hides it and stores the region
 * that `IsInRange` later tests. A `FiveTrack` looks its region up by id, while a `NineTrack`
 * builds it from its position and cell size, so ids must be set before creation.
 */
#include "game/play/lanes/Tracks.h"

#include <cmath>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/render/world/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "framework/asynchronous/AsyncResult.h"
#include "game/play/effects/Tools.h"

namespace pulselane {
namespace {

constexpr int kCentreLane = 3;
/// How far the centre square, and the corners, reach from the origin.
constexpr float kCentreReach = 0.5f;
constexpr float kCornerReach = 0.75f;

// In order of id from 1, each as x, y, width and height: lane 1 spans x -0.75 to 0 and y 0 to
// 0.75. The corners overlap the centre square, which `FiveTrack::IsInRange` sorts out.
constexpr Rect kFiveRegions[] = {
    {-kCornerReach, 0, kCornerReach, kCornerReach},
    {0, 0, kCornerReach, kCornerReach},
    {-kCentreReach, -kCentreReach, 2 * kCentreReach, 2 * kCentreReach},
    {-kCornerReach, -kCornerReach, kCornerReach, kCornerReach},
    {0, -kCornerReach, kCornerReach, kCornerReach},
};

}  // namespace

void BaseTrack::Describe(TypeBuilder<BaseTrack>& type) { type.Base<Component>().Interface<ITrack>(); }

void BaseTrack::OnCreate() {
  const auto border = BorderRoot()->GetComponentInChildren<MeshRenderer>();
  if (!border) throw MissingMemberError(fmt::format("The lane \"{}\" has no border.", Name()));
  // The renderer's own copy of its material, so that each lane fades alone.
  trackBorderMat_ = border->GetMaterial();
  // Must be read before the next line clears the alpha, or the lit colour would be invisible too.
  normalColor_ = trackBorderMat_->Tint;
  trackBorderMat_->Tint = normalColor_.WithAlpha(0);
  SetBorder();
}

Vector2 BaseTrack::Place() const { return GetTransform()->Position(); }

bool BaseTrack::IsInRange(Vector2 targetPos) const {
  const Vector2 min = region_.Min();
  const Vector2 max = region_.Max();
  return !(targetPos.x > max.x || targetPos.x < min.x || targetPos.y > max.y || targetPos.y < min.y);
}

void BaseTrack::Dispose() { Destroy(GetSceneObject()); }

void BaseTrack::FadeBorder(Color target) {
  // Without this, the old fade would go on writing the same tint beside the new one. The new fade
  // starts from the colour that the old one had reached.
  if (fade_) fade_->Cancel();
  // `FadeMatColor` throws without a material, and there is none before `OnCreate`.
  if (trackBorderMat_) fade_ = Tools::FadeMatColor(trackBorderMat_, target, fadeSeconds_);
}

void FiveTrack::Describe(TypeBuilder<FiveTrack>& type) { type.Base<BaseTrack>(); }

bool FiveTrack::IsInRange(Vector2 targetPos) const {
  // Cuts the centre out of the corners: (0.3, 0.3) is in lane 3 only and (0.6, 0.3) in lane 2
  // only, while (0.5, 0.2), on the edge, is in both.
  const bool outsideCentre = std::abs(targetPos.x) >= kCentreReach || std::abs(targetPos.y) >= kCentreReach;
  return BaseTrack::IsInRange(targetPos) && (TrackId() == kCentreLane || outsideCentre);
}

Rect FiveTrack::MeasureRegion() const {
  return TrackId() >= 1 && TrackId() <= std::ssize(kFiveRegions) ? kFiveRegions[TrackId() - 1] : Rect();
}

void NineTrack::Describe(TypeBuilder<NineTrack>& type) {
  type.Base<BaseTrack>().Field("width", &NineTrack::width).Field("height", &NineTrack::height);
}

Handle<pulselane::Transform> NineTrack::BorderRoot() const { return GetTransform()->GetChild(0); }

Rect NineTrack::MeasureRegion() const {
  if (TrackId() < 1 || TrackId() > 9) return {};
  const int column = (TrackId() - 1) % 3;
  const int row = (TrackId() - 1) / 3;
  // Converted to a vector before halving, since a whole-number division would turn a width of 1
  // into 0.
  const Vector2 half = Vector2(width, height) / 2.f;
  // Each flag is 1 where the cell reaches its full half size and 0 where it ends at its centre.
  // Lane 1 at (-1, 1) with unit cells spans (-1, 0.5) to (-0.5, 1), while lane 5 keeps its whole
  // cell.
  const Vector2 leftAndDown(column != 0, row != 2);
  const Vector2 rightAndUp(column != 2, row != 0);
  return Rect::FromCorners(Place() - half * leftAndDown, Place() + half * rightAndUp);
}

}  // namespace pulselane
