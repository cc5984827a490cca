#pragma once

#include <memory>

#include "game/play/run/IGameLoop.h"

namespace pulselane {

class NoteModel;

/// What is seen and heard of a note. One view shows many notes in turn.
class INoteView : public IGameLoop {
 public:
  virtual void Init(std::shared_ptr<const NoteModel> model) = 0;
  /// The note that it shows, or showed last.
  virtual const NoteModel& Model() const = 0;
  virtual bool Arrived() const = 0;
  virtual int Track() const = 0;

  virtual void Trigger(bool playerInRightPos) = 0;
  /// A note that was hit early has given up its view by the time it arrives, so `note` need not be `Model()`.
  virtual void OnArrived(const NoteModel& note) = 0;
};

}  // namespace pulselane
