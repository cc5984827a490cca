#pragma once

#include "base/reflection/TypeRegistry.h"

namespace pulselane {

/// The framework's types, in the order in which a start-up scan meets them.
Module FrameworkModule();

}  // namespace pulselane
