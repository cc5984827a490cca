#pragma once

#include "base/json/Json.h"

/// The running game's state as JSON.
namespace pulselane::Snapshot {

/// In a float's own shortest form: 0.1, not 0.10000000149.
Json Number(float number);

/// The current domain's name; null before the first navigation.
Json Domain();
/// The catalogue's ids.
Json Songs();
/// Every stored property under its own name.
Json Profile();
/// Null unless a run is fully built.
Json Run();

}  // namespace pulselane::Snapshot
