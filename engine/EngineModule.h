#pragma once

#include "base/reflection/TypeRegistry.h"

namespace pulselane {

/// The engine's types, by which templates and scripts name them. Every application has it.
Module EngineModule();

}  // namespace pulselane
