#pragma once

namespace pulselane {

/// The outcome of one judgement of a note.
struct NoteTriggerResult {
  /// The note may be judged now.
  bool CanTrigger = false;
  /// The judgement is carried out even when the player is off the note's lane.
  bool NeedTriggerSuccess = false;
  /// The player is on the note's lane: a hit.
  bool ActualTriggerResult = false;
  /// The health rule applies.
  bool TriggerPlayerModel = false;
  /// The views react.
  bool TriggerView = false;
};

}  // namespace pulselane
