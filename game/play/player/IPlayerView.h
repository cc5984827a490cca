#pragma once

#include "base/async/Task.h"
#include "base/math/Math.h"
#include "base/object/Handle.h"
#include "game/play/run/IDisposable.h"
#include "game/play/run/IGameLoop.h"

namespace pulselane {

class ITrackContent;
class Transform;

/// The character that the player moves from lane to lane.
class IPlayerView : public IGameLoop, public IDisposable {
 public:
  virtual Handle<pulselane::Transform> Transform() const = 0;
  virtual void Init(Handle<ITrackContent> trackContent) = 0;
  /// The lane that it stands on; 0 until it first moves.
  virtual int CurrentTrack() const = 0;

  /// Shows a hit or a miss. The judgement takes effect when the task ends.
  virtual Task<> Trigger(bool inRightPos) = 0;
};

}  // namespace pulselane
