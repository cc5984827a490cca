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

  void Init(int noteId) override;
  Handle<ITrack> FindTrack(int trackId) const override;
  int GetTrackIdByPos(Vector2 pos) const override;
  Vector2 ClampMovePosition(Vector2 pos) const override { return glm::clamp(pos, min_, max_); }

  /// Throws `KeyNotFoundError` for a note on a lane that the layout lacks.
  void GenNote(const std::shared_ptr<NoteModel>& noteModel) override;
  void PlayerChangeTrack(int playerTrack) override;
  void NoteTrigger(const NoteModel& noteModel) override;
  void GameUpdate(float deltaTime) override;
  void Dispose() override;

  /// Where two lanes share an edge, it belongs to the one that is listed first.
  std::vector<ITrackWithId> Tracks;

 protected:
  void OnCreate() override;
  void Start() override;

 protected:
  /// Places a note at the far end of its lane. Throws `KeyNotFoundError` for a lane that the layout lacks.
  void SetNotePos(int trackId, const Handle<Transform>& note) const;

 private:
  Handle<BaseNoteView> GenerateNote(const std::shared_ptr<NoteModel>& noteModel);
  Handle<ITrack> RequireTrack(int trackId) const;
  /// Returns the view to the pool, and takes it off the list: the first entry that holds it.
  void RemoveNote(Handle<BaseNoteView> noteView);

  float noteMaxDistance_ = 0;
  Vector2 min_;
  Vector2 max_;
  std::optional<NotePool> notePool_;
  std::vector<Handle<BaseNoteView>> notes_;
};

/// A layout of `FiveTrack`s.
class FiveTrackContent : public TrackContent {};

/// A layout of `NineTrack`s.
class NineTrackContent : public TrackContent {};

}  // namespace pulselane
