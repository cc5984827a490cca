/*
 * Keeps a layout's lanes, their common bounds and the views of the notes in flight. `OnCreate`
 * numbers the lanes, `Start` joins their regions into the bounds, and `Init` makes the pool from
 * which `GenerateNote` takes its views. `GameUpdate` advances the listed views, and a view leaves
 * through `RemoveNote` once it has arrived or its note has had its last judgement.
 */
#include "game/play/lanes/TrackContent.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "base/reflection/TypeBuilder.h"
#include "game/data/tables/Tables.h"
#include "game/play/chart/NoteModel.h"
#include "game/play/notes/NoteViews.h"

namespace pulselane {

void TrackContent::ITrackWithId::Describe(TypeBuilder<ITrackWithId>& type) {
  type.Field("Id", &ITrackWithId::Id).Field("Track", &ITrackWithId::Track);
}

void TrackContent::Describe(TypeBuilder<TrackContent>& type) {
  type.Base<Behaviour>().Interface<ITrackContent>().Field("Tracks", &TrackContent::Tracks);
}

void TrackContent::OnCreate() {
  noteMaxDistance_ = OtherConfig::Float(OtherConfig::kSpawnDistance);
  // A lane works out its region from this id in its own `OnCreate`, so the id has to be set by
  // then.
  for (const auto& [id, track] : Tracks) track->SetTrackId(id);
}

// The lanes measure their regions after this component's creation.
void TrackContent::Start() {
  // The bounds start inside out, so that the first lane replaces both corners. Five `FiveTrack`
  // lanes with the ids 1 to 5 give -0.75 to 0.75 on both axes.
  min_ = Vector2(std::numeric_limits<float>::max());
  max_ = Vector2(std::numeric_limits<float>::lowest());
  for (const auto& [id, track] : Tracks) {
    min_ = glm::min(min_, track->Region().Min());
    max_ = glm::max(max_, track->Region().Max());
  }
}

void TrackContent::Init(std::shared_ptr<TrackModel> trackModel, int noteId) {
  // Held weakly, so the content does not keep the timeline alive.
  trackModel_ = trackModel;
  notePool_.emplace(noteId);
  for (const auto& [id, track] : Tracks) notePool_->Preload(id);
}

Handle<ITrack> TrackContent::FindTrack(int trackId) const {
  const auto entry = std::ranges::find(Tracks, trackId, &ITrackWithId::Id);
  return entry == Tracks.end() ? nullptr : entry->Track;
}

int TrackContent::GetTrackIdByPos(Vector2 pos) const {
  for (const auto& [id, track] : Tracks) {
    if (track->IsInRange(pos)) return id;
  }
  return 1;
}

void TrackContent::GenNote(const std::shared_ptr<NoteModel>& noteModel) { GenerateNote(noteModel); }

Handle<INoteView> TrackContent::GenerateNote(const std::shared_ptr<NoteModel>& noteModel) {
  // Kept on purpose: the lane is looked up before a view is taken from the pool, so that a note on a lane that the
  // layout lacks leaves no view behind, bound to it and in no list.
  RequireTrack(noteModel->TrackId());
  // `value()` throws when `Init` has not yet made the pool.
  const Handle<INoteView> view = notePool_.value().Create(*noteModel);
  noteModel->SetNoteView(view);
  SetNotePos(noteModel->TrackId(), view->Transform());
  view->Init(noteModel);
  notes_.push_back(view);
  return view;
}

void TrackContent::SetNotePos(int trackId, const Handle<Transform>& note) const {
  if (!note) return;
  // Takes x and y from the lane and z from the spawn distance: a lane at (1, -1) and a distance of
  // 30 give (1, -1, 30).
  note->SetPosition(Vector3(Vector2(RequireTrack(trackId)->Transform()->Position()), noteMaxDistance_));
}

Handle<ITrack> TrackContent::RequireTrack(int trackId) const {
  const Handle<ITrack> track = FindTrack(trackId);
  if (!track) throw KeyNotFoundError(fmt::format("找不到TrackId为{0}的轨道，检查{1}上的引用", trackId, Name()));
  return track;
}

void TrackContent::PlayerChangeTrack(int playerTrack) {
  // Lanes that the character was not in are told `PlayerOut` as well, and an id that no lane has
  // puts out every border.
  for (const auto& [id, track] : Tracks) id == playerTrack ? track->PlayerIn() : track->PlayerOut();
}

void TrackContent::NoteTrigger(const NoteModel& noteModel, bool /*result*/) {
  // A note with judgements still to come keeps its view.
  if (!noteModel.TriggerFinish()) return;
  // Compared by address, so that two notes with the same data are not mistaken for each other.
  const auto view = std::ranges::find_if(notes_, [&](const auto& note) { return &note->Model() == &noteModel; });
  if (view != notes_.end()) RemoveNote(*view);
}

void TrackContent::GameUpdate(float deltaTime) { NoteUpdate(deltaTime); }

void TrackContent::NoteUpdate(float deltaTime) {
  // A view that arrives leaves the list, and the next one takes its place.
  for (std::size_t index = 0; index < notes_.size();) {
    // The handle is copied, because `RemoveNote` erases the entry that holds it.
    const Handle<INoteView> view = notes_[index];
    view->GameUpdate(deltaTime);
    if (view->Arrived()) {
      RemoveNote(view);
    } else {
      ++index;
    }
  }
}

void TrackContent::Dispose() {
  // There is no pool if the content is disposed of before `Init`.
  if (notePool_) {
    // Calls `Free` directly, as `RemoveNote` would erase from the list that this loop walks.
    for (const auto& view : notes_) notePool_->Free(view);
    notePool_->Dispose();
  }
  notes_.clear();
  Destroy(GetSceneObject());
}

void TrackContent::RemoveNote(Handle<INoteView> noteView) {
  // `Free` waits for the view's `OnPoolFree` and is not awaited here, so the view may leave the
  // list before it is back in the cache.
  notePool_->Free(noteView);
  if (const auto entry = std::ranges::find(notes_, noteView); entry != notes_.end()) notes_.erase(entry);
}

}  // namespace pulselane
