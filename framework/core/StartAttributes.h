#pragma once

#include "base/reflection/Type.h"

namespace pulselane {

/// Marks a class that the game starts, and the static method that starts it. Such a class is offered to no manager.
class GameStartAttribute : public Attribute {};

/// Marks what a game wants run once the managers have started. The framework does not read it.
class GameStartAfterManagerStart : public Attribute {};

/// Marks what a game wants run when its hot-update module has loaded. The framework does not read it.
class HotfixInitAttribute : public Attribute {};

}  // namespace pulselane
