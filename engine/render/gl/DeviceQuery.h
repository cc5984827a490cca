#pragma once

#include "engine/render/GraphicsInfo.h"

namespace pulselane {

/// Asks the device behind the current context.
GraphicsInfo QueryGraphicsDevice();

}  // namespace pulselane
