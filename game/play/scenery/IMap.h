#pragma once

#include "game/play/run/IDisposable.h"

namespace pulselane {

/// The scenery around the lanes. It runs by itself from its creation until it is disposed, whatever the game's state.
class IMap : public IDisposable {};

}  // namespace pulselane
