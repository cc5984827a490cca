#pragma once

#include "tools/content/synth/Signal.h"

namespace pulselane {

/// Adds to `out` echoes of `send` that bounce between the speakers, `seconds` apart, each duller than the last.
void AddEchoes(const Signal& send, double seconds, Signal& out);

/// Adds to `out` the sound of `send` in a hall where it takes `seconds` to die away.
void AddReverb(const Signal& send, double seconds, Signal& out);

/// How loud the signal is heard while it is not silent: weighted for the ear and gated, close to LUFS.
double MeasureLoudness(const Signal& signal);

/// Keeps every sample within `ceiling` by turning the gain down just ahead of each peak. Nothing moves in time.
void Limit(Signal& signal, float ceiling);

}  // namespace pulselane
