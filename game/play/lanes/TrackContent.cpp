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
  for (const auto& [id, track] : Tracks) track->SetTrackId(id);
}

// The lanes measure their regions after this component's creation.
void TrackContent::Start() {
  min_ = Vector2(std::numeric_limits<float>::max());
  max_ = Vector2(std::numeric_limits<float>::lowest());
  for (const auto& [id, track] : Tracks) {
    min_ = glm::min(min_, track->Region().Min());
    max_ = glm::max(max_, track->Region().Max());
  }
}

void TrackContent::Init(int noteId) {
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

void TrackContent::GenNote(const std::shared_ptr<NoteModel>& noteModel) {
  const Handle<ITrack> track = FindTrack(noteModel->TrackId());
  if (!track)
    throw KeyNotFoundError(fmt::format("找不到TrackId为{0}的轨道，检查{1}上的引用", noteModel->TrackId(), Name()));
  const Handle<BaseNoteView> view = notePool_.value().Create(*noteModel);
  noteModel->SetNoteView(view);
  view->GetTransform()->SetPosition(Vector3(track->Position(), noteMaxDistance_));
  view->Init(noteModel);
  notes_.push_back(view);
}

void TrackContent::PlayerChangeTrack(int playerTrack) {
  for (const auto& [id, track] : Tracks) id == playerTrack ? track->PlayerIn() : track->PlayerOut();
}

void TrackContent::NoteTrigger(const NoteModel& noteModel) {
  if (!noteModel.TriggerFinish()) return;
  RemoveNotes([&](const INoteView& view) { return &view.Model() == &noteModel; });
}

void TrackContent::GameUpdate(float deltaTime) {
  for (const auto& view : notes_) view->GameUpdate(deltaTime);
  RemoveNotes([](const INoteView& view) { return view.Arrived(); });
}

void TrackContent::Dispose() {
  RemoveNotes([](const INoteView&) { return true; });
  if (notePool_) notePool_->Dispose();
  Destroy(GetSceneObject());
}

void TrackContent::RemoveNotes(const std::function<bool(const INoteView&)>& isDone) {
  std::erase_if(notes_, [&](const Handle<BaseNoteView>& view) {
    if (!isDone(*view)) return false;
    notePool_->Free(view);
    return true;
  });
}

}  // namespace pulselane
