#pragma once

namespace pulselane {

/// Where a run stands.
enum class GameState {
  Prepare,     ///< Built or being built; the song has not started.
  NormalTime,  ///< Playing.
  DropTime,    ///< Playing while a full energy bar drains; the score counts double.
  Pause,       ///< Stopped under an overlay. A run that has ended rests here too.
  End,
};

}  // namespace pulselane
