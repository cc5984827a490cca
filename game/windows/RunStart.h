#pragma once

#include <memory>
#include <string>

#include "base/async/Task.h"
#include "framework/asynchronous/ProgressResult.h"

namespace pulselane {

/// Reports the control, `position`, and the visit from which the player starts a song, and navigates to a run of it.
void StartRun(int songId, const std::string& position, const std::string& sceneId);

/// Opens the waiting overlay and waits for the song's download, which may be null; gives whether the song has arrived.
/// A run that the caller starts straight after keeps the overlay up until it is built or has failed.
Task<bool> CoverRunStart(int songId, std::shared_ptr<IProgressResult<float>> download = nullptr);

}  // namespace pulselane
