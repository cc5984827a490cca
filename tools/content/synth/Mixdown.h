#pragma once

#include "tools/content/score/Score.h"
#include "tools/content/synth/Signal.h"

namespace pulselane {

/// Plays, mixes and masters a score. The same score always gives the same samples.
Signal MixDown(const Score& score);

}  // namespace pulselane
