#pragma once

#include <string>
#include <utility>

#include "base/async/Task.h"
#include "base/object/Handle.h"
#include "framework/services/pools/Pool.h"
#include "game/play/run/IDisposable.h"

namespace pulselane {

class BaseNoteView;
class INoteView;
class NoteModel;
class SceneObject;

/// Keeps a run's note views for reuse, by lane and kind. The free ones hang under a scene object of its own.
class NotePool : public IDisposable {
 public:
  /// `noteId` is the `NoteData` record that names the templates.
  explicit NotePool(int noteId);
  NotePool(const NotePool&) = delete;
  NotePool& operator=(const NotePool&) = delete;

  /// Kept on purpose: starts to load a lane's template, when the run is built, so that its first note does not read a
  /// file in the middle of the song.
  void Preload(int trackId) const;

  /// A view that is ready for `Init`.
  Handle<INoteView> Create(const NoteModel& model);
  /// Takes a view back once its pool hook has completed, which it does at once; throws `InvalidCastError`, and keeps
  /// nothing, for a view that the pool cannot have made.
  Task<> Free(Handle<INoteView> obj);
  /// Destroys every view that it has made. Kept on purpose: it releases every free view, not only the top one of each
  /// stack; the others would go with the pool's root all the same.
  void Dispose() override;

 private:
  /// A lane's id and a view's class.
  using Key = std::pair<int, const Type*>;

  std::string TemplateOf(int trackId) const;
  Handle<BaseNoteView> GetNote(const Key& key) const;

  std::string notePrePath_;
  Handle<SceneObject> content_;
  PoolWithKey<Key, Handle<BaseNoteView>> cache_;
};

}  // namespace pulselane
