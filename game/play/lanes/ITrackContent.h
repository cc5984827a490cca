#pragma once

#include <memory>

#include "base/math/Math.h"
#include "base/object/Handle.h"
#include "game/play/run/IDisposable.h"
#include "game/play/run/IGameLoop.h"

namespace pulselane {

class NoteModel;
class TrackModel;
class Transform;

/// One lane: a region of the plane in which the character moves, and the place that its notes fly to.
class ITrack : public IDisposable {
 public:
  virtual int TrackId() const = 0;
  virtual void SetTrackId(int trackId) = 0;
  /// The lane's place in the world is that of its transform.
  virtual Handle<pulselane::Transform> Transform() const = 0;
  virtual bool IsInRange(Vector2 targetPos) const = 0;

  virtual void PlayerIn() = 0;
  virtual void PlayerOut() = 0;
};

/// The lanes of a run, and the notes that are seen on them. Positions are world x and y.
class ITrackContent : public IGameLoop, public IDisposable {
 public:
  /// Keeps the run's timeline; `noteId` is the `NoteData` record of the note templates.
  virtual void Init(std::shared_ptr<TrackModel> trackModel, int noteId) = 0;

  /// Empty for an id that the layout lacks. Kept on purpose: the build checks by it that a chart names only lanes
  /// that the layout has.
  virtual Handle<ITrack> FindTrack(int trackId) const = 0;
  /// The first lane that holds the position; 1 when none does.
  virtual int GetTrackIdByPos(Vector2 pos) const = 0;
  /// The nearest point of the smallest rectangle around all lanes.
  virtual Vector2 ClampMovePosition(Vector2 pos) const = 0;

  /// Shows a note that has been spawned.
  virtual void GenNote(const std::shared_ptr<NoteModel>& noteModel) = 0;
  virtual void PlayerChangeTrack(int playerTrack) = 0;
  /// A note has been judged, a hit when `result` holds. If that was its last judgement, its view goes.
  virtual void NoteTrigger(const NoteModel& noteModel, bool result) = 0;
};

}  // namespace pulselane
