/*
 * Lends out note views and takes them back for reuse, sorted by lane and view type. `Create`
 * derives that key from the note and `Free` derives it again from the view, while `GetNote` builds
 * the views for the cache. Returned views are parked below the pool's own object, which `Dispose`
 * destroys after the cache.
 */
#include "game/play/notes/NotePool.h"

#include <fmt/format.h>

#include "base/reflection/TypeBuilder.h"
#include "framework/services/assets/Res.h"
#include "game/data/tables/Tables.h"
#include "game/play/chart/NoteModel.h"
#include "game/play/notes/NoteViews.h"

namespace pulselane {
namespace {

// The order decides: an obstacle that also changes colour gets a `ColliderNoteView`. Otherwise a
// note from 3 to 3 is short, and one from 3 to 4.5 is long.
const Type& GetTypeByNoteModel(const NoteModel& model) {
  if (model.Obstacle()) return TypeOf<ColliderNoteView>();
  if (model.ChangeColor()) return TypeOf<ChangeColorNoteView>();
  return model.Time() == model.EndTime() ? TypeOf<ShortNoteView>() : TypeOf<LongNoteView>();
}

}  // namespace

// The cache's first function captures `this`, so the pool must stay at the address where it was
// built.
NotePool::NotePool(int noteId)
    : notePrePath_(NoteData::Require(noteId).PathPrefix),
      content_(SceneObject::Create("NotePool")),
      cache_([this](const Key& key) { return GetNote(key); }, [](const auto& view) { view->OnPoolAlloc(); }, {},
             [](const auto& view) { view->Release(); }) {}

void NotePool::Preload(int trackId) const { Res::Default()->LoadAssetAsync<Template>(TemplateOf(trackId)); }

Handle<INoteView> NotePool::Create(const NoteModel& model) {
  return cache_.Allocate({model.TrackId(), &GetTypeByNoteModel(model)});
}

Task<> NotePool::Free(Handle<INoteView> obj) {
  const Handle<BaseNoteView> view = obj.As<BaseNoteView>();
  if (!view) throw InvalidCastError("The note pool takes back only the note views that it makes.");
  // Has to match the key that `Create` used, or the view would be reused for another lane or kind.
  const Key key{view->Track(), &view->GetType()};
  const Task<> freeing = view->OnPoolFree();
  // The view is given back only after this, so no other note can get it while `OnPoolFree` is
  // still running.
  co_await freeing;
  cache_.Free(key, view);
  view->GetTransform()->SetParent(content_->GetTransform());
}

void NotePool::Dispose() {
  cache_.Dispose();
  Destroy(content_);
}

std::string NotePool::TemplateOf(int trackId) const { return fmt::format("{0}_{1}", notePrePath_, trackId); }

Handle<BaseNoteView> NotePool::GetNote(const Key& key) const {
  const auto& [trackId, type] = key;
  // Obstacles share one template on all lanes, though they are still cached by lane.
  const std::string name = type == &TypeOf<ColliderNoteView>() ? "collider" : TemplateOf(trackId);
  const Handle<SceneObject> object = Res::Default()->Instantiate(name);
  // The view type is added here, so one lane template serves short, long and colour-changing
  // notes.
  const Handle<Component> view = object->AddComponent(*type);
  object->SetActive(false);
  return view.As<BaseNoteView>();
}

}  // namespace pulselane
