#pragma once

#include "tools/content/score/Score.h"
#include "tools/content/synth/Signal.h"

namespace pulselane {

/// One note of an instrument at full velocity, held for `seconds`, from its attack until it has died away.
/// `tone` moves the low-pass filters, in octaves.
Signal RenderVoice(const Instrument& instrument, int pitch, double seconds, double tone);

}  // namespace pulselane
