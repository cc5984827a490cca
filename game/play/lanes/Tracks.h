#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "game/play/lanes/ITrackContent.h"

namespace pulselane {

template <class T>
class AsyncResult;
class Material;

/// A lane whose border lights up while the character stands in it. The border is a mesh renderer, and the colour of
/// its material in the template is the lit one.
class BaseTrack : public Component, public ITrack {
 public:
  static void Describe(TypeBuilder<BaseTrack>& type);

  int TrackId() const override { return trackId_; }
  void SetTrackId(int trackId) override { trackId_ = trackId; }
  Handle<pulselane::Transform> Transform() const override { return GetTransform(); }
  /// The rectangle around the lane's region; an empty one at the origin for an id that the layout does not have. Kept
  /// on purpose: the content measures its bounds by it.
  const Rect& Region() const { return region_; }
  /// Edges count, so neighbours share them. Kept on purpose: the rectangle test, `PlayerIn` and `PlayerOut` are the
  /// same for both lane kinds, so they are written here once rather than left to each kind.
  bool IsInRange(Vector2 targetPos) const override;

  void PlayerIn() override { FadeBorder(normalColor_); }
  void PlayerOut() override { FadeBorder(normalColor_.WithAlpha(0)); }
  void Dispose() override;

 protected:
  explicit BaseTrack(float fadeSeconds) : fadeSeconds_(fadeSeconds) {}

  /// The content, being its parent, has given the lane its id by then. Kept on purpose: a lane without a border
  /// throws `MissingMemberError`, naming it.
  void OnCreate() override;
  // Kept on purpose: the hooks below let the two lane kinds share one set-up; each gives only its border's root and
  // its region.
  /// Takes the lane's region from its id, and from its place for the kinds that have one.
  void SetBorder() { region_ = MeasureRegion(); }
  /// The object in or below which the border is.
  virtual Handle<pulselane::Transform> BorderRoot() const = 0;
  /// Where the lane is in the world.
  Vector2 Place() const;
  virtual Rect MeasureRegion() const = 0;

 private:
  void FadeBorder(Color target);

  float fadeSeconds_;
  int trackId_ = 0;
  Rect region_;
  std::shared_ptr<Material> trackBorderMat_;
  Color normalColor_;
  std::shared_ptr<AsyncResult<void>> fade_;
};

/// One of four corners around a centre square. The regions lie around the world's origin, wherever the object is:
///
///     1   2
///       3
///     4   5
class FiveTrack : public BaseTrack {
 public:
  static void Describe(TypeBuilder<FiveTrack>& type);

  FiveTrack() : BaseTrack(0.2f) {}

  bool IsInRange(Vector2 targetPos) const override;

 private:
  Handle<pulselane::Transform> BorderRoot() const override { return GetTransform(); }
  Rect MeasureRegion() const override;
};

/// A cell of a 3 x 3 grid, numbered row by row from the top left, with its border in its first child. Outer cells end
/// at their centres, so the character goes no further out than their notes.
class NineTrack : public BaseTrack {
 public:
  static void Describe(TypeBuilder<NineTrack>& type);

  NineTrack() : BaseTrack(0.3f) {}

  /// The size of a cell.
  int width = 1;
  int height = 1;

 private:
  Handle<pulselane::Transform> BorderRoot() const override;
  Rect MeasureRegion() const override;
};

}  // namespace pulselane
