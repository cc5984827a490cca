#pragma once

#include <optional>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/play/lanes/Tracks.h"
#include "game/play/notes/NotePool.h"

namespace pulselane {

class INoteView;

/// The root of a lane layout's template.
class TrackContent : public Behaviour, public ITrackContent {
 public:
  /// A lane below this object, and the id by which charts name it.
  struct ITrackWithId {
    static void Describe(TypeBuilder<ITrackWithId>& type);

    int Id = 0;
    Handle<BaseTrack> Track;
  };

  static void Describe(TypeBuilder<TrackContent>& type);

  // `Init`, `GetTrackIdByPos`, `GenNote` and `NoteTrigger` are the same for every layout, so no layout overrides them.
  void Init(std::shared_ptr<TrackModel> trackModel, int noteId) final;
  Handle<ITrack> FindTrack(int trackId) const final;
  int GetTrackIdByPos(Vector2 pos) const final;
  Vector2 ClampMovePosition(Vector2 pos) const override = 0;

  /// Throws `KeyNotFoundError` for a note on a lane that the layout lacks.
  void GenNote(const std::shared_ptr<NoteModel>& noteModel) final;
  void PlayerChangeTrack(int playerTrack) override;
  /// `result` plays no part: a hit and a miss alike take a finished note's view off the lane.
  void NoteTrigger(const NoteModel& noteModel, bool result) final;
  void GameUpdate(float deltaTime) override;
  void Dispose() override;

  /// Where two lanes share an edge, it belongs to the one that is listed first.
  std::vector<ITrackWithId> Tracks;
  /// The views of the notes on the lanes, in the order in which they were spawned.
  const std::vector<Handle<INoteView>>& Notes() const { return notes_; }

 protected:
  void OnCreate() override;
  void Start() override;

  /// Places a note at the far end of its lane. Throws `KeyNotFoundError` for a lane that the layout lacks.
  virtual void SetNotePos(int trackId, const Handle<Transform>& note) const;
  /// The smallest rectangle around all lanes, measured when the content starts. Kept on purpose: both layouts measure
  /// and clamp alike, so the bounds are kept here once, and each layout's `ClampMovePosition` clamps through this.
  Vector2 ClampToBounds(Vector2 pos) const { return glm::clamp(pos, min_, max_); }

 private:
  Handle<INoteView> GenerateNote(const std::shared_ptr<NoteModel>& noteModel);
  void NoteUpdate(float deltaTime);
  Handle<ITrack> RequireTrack(int trackId) const;
  /// Returns the view to the pool, and takes it off the list: the first entry that holds it.
  void RemoveNote(Handle<INoteView> noteView);

  std::weak_ptr<TrackModel> trackModel_;
  float noteMaxDistance_ = 0;
  Vector2 min_;
  Vector2 max_;
  std::optional<NotePool> notePool_;
  std::vector<Handle<INoteView>> notes_;
};

/// A layout of `FiveTrack`s.
class FiveTrackContent : public TrackContent {
 public:
  Vector2 ClampMovePosition(Vector2 pos) const override { return ClampToBounds(pos); }
};

/// A layout of `NineTrack`s.
class NineTrackContent : public TrackContent {
 public:
  Vector2 ClampMovePosition(Vector2 pos) const override { return ClampToBounds(pos); }
};

}  // namespace pulselane
