#pragma once

#include <string_view>
#include <vector>

namespace pulselane {

/// A chord symbol such as "F#m7" or "C/E" as pitches.
struct Chord {
  int Bass = 0;
  int Fifth = 0;             ///< The chord's fifth, above the bass.
  std::vector<int> Voicing;  ///< Ascending. All chords share one octave, so each voice moves by the smallest step.

  /// Throws FormatError for an unknown symbol.
  static Chord Parse(std::string_view symbol, int transpose);
};

/// One of the equal slots of a bar.
struct PatternStep {
  enum class Kind { Rest, Tie, Pitch, Hit, ChordTone, Bass, BassFifth };

  Kind What = Kind::Rest;
  int Value = 0;  ///< The pitch, the index of the chord tone, or the semitones above the bass.
  double Velocity = 1;

  /// The pitches that the step plays over `chord`, which is null in a section without chords.
  std::vector<int> Pitches(const Chord* chord, int transpose) const;
};

using PatternBar = std::vector<PatternStep>;

/// Reads a bar such as "E5 - . G5" or "x..o". Throws FormatError.
PatternBar ParseBar(std::string_view text);

}  // namespace pulselane
