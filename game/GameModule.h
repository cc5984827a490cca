#pragma once

#include "base/reflection/TypeRegistry.h"

namespace pulselane {

/// The game's types, in the order in which the start-up scan meets them.
Module GameModule();

}  // namespace pulselane
