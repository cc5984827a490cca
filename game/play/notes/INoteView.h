#pragma once

#include <memory>

#include "base/object/Handle.h"
#include "game/play/run/IGameLoop.h"

namespace pulselane {

class NoteModel;
class Transform;

/// What is seen and heard of a note. One view shows many notes in turn.
class INoteView : public IGameLoop {
 public:
  virtual Handle<pulselane::Transform> Transform() const = 0;
  virtual bool Arrived() const = 0;
  virtual int Track() const = 0;
  /// The bound note has arrived.
  virtual void OnArrived() = 0;
  virtual void Trigger(bool playerInRightPos) = 0;
  virtual void Init(std::shared_ptr<const NoteModel> model) = 0;
  /// The note that it shows, or showed last.
  virtual const NoteModel& Model() const = 0;
};

}  // namespace pulselane
