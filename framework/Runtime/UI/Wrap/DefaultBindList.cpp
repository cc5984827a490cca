/*
 * Keeps one copy of the original per list item in `copies_`, so that an item's index is also its
 * copy's position there. `Apply` sends each change to the method that makes or destroys copies,
 * and does nothing without an original. `End` relies on this to make later changes harmless.
 */
#include "framework/Runtime/UI/Wrap/DefaultBindList.h"

#include "engine/scene/SceneObject.h"
#include "framework/Runtime/UI/Wrap/WrapperInterfaces.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

void DestroyCopy(const Handle<Component>& copy) {
  if (copy) Destroy(copy->GetSceneObject());
}

}  // namespace

void DefaultBindList::Apply(CollectionChange kind, int index, const CopyCallback& onCreate,
                            const CopyCallback& onDestroy) {
  if (!original_) return;
  switch (kind) {
    case CollectionChange::Add: return Add(index, onCreate);
    case CollectionChange::Remove: return Remove(index, onDestroy);
    case CollectionChange::Replace: return Log::Warning("default bind list not support replace");
    case CollectionChange::Move: return;
    case CollectionChange::Reset: return DestroyCopies();
  }
  ThrowUnknownChange();
}

void DefaultBindList::End() {
  // Dropped first, so that a change arriving while the copies are destroyed is already ignored.
  original_ = nullptr;
  DestroyCopies();
}

void DefaultBindList::Add(int index, const CopyCallback& onCreate) {
  // The end is a valid place to add, but not to remove: with 3 copies, `Add` takes 0 to 3 and
  // `Remove` 0 to 2.
  if (index < 0 || index > std::ssize(copies_)) throw ArgumentOutOfRangeError("index");
  const auto copy = Instantiate(original_, original_->GetTransform()->Parent());
  const auto position = copies_.begin() + index;
  // A copy added before another takes over that one's place among the siblings; one added last
  // stays where it was instantiated.
  if (position != copies_.end() && *position) {
    copy->GetTransform()->SetSiblingIndex((*position)->GetTransform()->SiblingIndex());
  }
  copies_.insert(position, copy);
  onCreate(copy);
}

void DefaultBindList::Remove(int index, const CopyCallback& onDestroy) {
  if (index < 0 || index >= std::ssize(copies_)) throw ArgumentOutOfRangeError("index");
  const auto position = copies_.begin() + index;
  // Taken out before the callback runs, which thus finds the list without the copy, while the
  // copy's object still exists.
  const auto copy = std::move(*position);
  copies_.erase(position);
  onDestroy(copy);
  DestroyCopy(copy);
}

void DefaultBindList::DestroyCopies() {
  // The list is emptied before the first copy is destroyed.
  for (const auto& copy : std::exchange(copies_, {})) DestroyCopy(copy);
}

}  // namespace pulselane
