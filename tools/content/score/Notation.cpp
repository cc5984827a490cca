#include "tools/content/score/Notation.h"

#include <algorithm>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "base/Error.h"

namespace pulselane {
namespace {

constexpr int kOctave = 12;
constexpr int kMiddleC = 60;
constexpr int kLowestBass = 31;
constexpr int kLowestVoice = 56;

/// Takes a note name without octave off the front of `text`, as semitones above C.
std::optional<int> TakeNoteName(std::string_view& text) {
  constexpr std::string_view kNames = "C D EF G A B";
  if (text.empty() || text[0] < 'A' || text[0] > 'G') return std::nullopt;
  const int natural = static_cast<int>(kNames.find(text[0]));
  text.remove_prefix(1);
  const int accidental = text.starts_with('#') - text.starts_with('b');
  if (accidental != 0) text.remove_prefix(1);
  return natural + accidental;
}

int FoldAbove(int lowest, int pitch) { return lowest + ((pitch - lowest) % kOctave + kOctave) % kOctave; }

/// A semitone is muddy at the bottom of a chord and harsh at the top, so it is turned into a major seventh.
void OpenOuterSemitone(std::vector<int>& voicing) {
  if (voicing[1] - voicing[0] == 1) {
    voicing.front() += kOctave;
  } else if (voicing.back() - voicing[voicing.size() - 2] == 1) {
    voicing.back() -= kOctave;
  }
  std::ranges::sort(voicing);
}

PatternStep TakeStep(std::string_view& text) {
  using enum PatternStep::Kind;
  if (const auto name = TakeNoteName(text)) {
    if (text.empty() || text[0] < '0' || text[0] > '8') throw FormatError("a note needs an octave from 0 to 8");
    const int octave = text[0] - '0';
    text.remove_prefix(1);
    return {Pitch, *name + kOctave * (octave + 1)};
  }
  const char sign = text[0];
  text.remove_prefix(1);
  if (sign >= '1' && sign <= '9') return {ChordTone, sign - '1'};
  switch (sign) {
    case '.': return {Rest};
    case '-': return {Tie};
    case 'x': return {Hit};
    case 'o': return {Hit, 0, 0.45};
    case 'r': return {Bass};
    case 'R': return {Bass, kOctave};
    case 'f': return {BassFifth};
    default: throw FormatError(fmt::format("'{}' is not a step", sign));
  }
}

}  // namespace

Chord Chord::Parse(std::string_view symbol, int transpose) {
  // Ninth chords leave their root to the bass.
  static const std::map<std::string_view, std::vector<int>> kQualities = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},       {"sus2", {0, 2, 7}},      {"sus4", {0, 5, 7}},
      {"6", {0, 4, 7, 9}},     {"m6", {0, 3, 7, 9}},   {"7", {0, 4, 7, 10}},     {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"add9", {0, 2, 4, 7}}, {"7sus4", {0, 5, 7, 10}}, {"9", {2, 4, 7, 10}},
      {"m9", {2, 3, 7, 10}},   {"maj9", {2, 4, 7, 11}}};

  std::string_view rest = symbol;
  const auto root = TakeNoteName(rest);
  const auto quality = kQualities.find(rest.substr(0, rest.find('/')));
  auto bass = root;
  if (quality != kQualities.end()) rest.remove_prefix(quality->first.size());
  if (rest.starts_with('/')) {
    rest.remove_prefix(1);
    bass = TakeNoteName(rest);
  }
  if (!root || !bass || !rest.empty()) throw FormatError(fmt::format("'{}' is not a chord", symbol));

  Chord chord;
  chord.Bass = FoldAbove(kLowestBass, *bass + transpose);
  chord.Fifth = FoldAbove(chord.Bass + 1, *root + 7 + transpose);
  for (const int interval : quality->second) {
    chord.Voicing.push_back(FoldAbove(kLowestVoice, *root + interval + transpose));
  }
  std::ranges::sort(chord.Voicing);
  OpenOuterSemitone(chord.Voicing);
  return chord;
}

std::vector<int> PatternStep::Pitches(const Chord* chord, int transpose) const {
  if (What == Kind::Rest || What == Kind::Tie) return {};
  if (What == Kind::Pitch) return {Value + transpose};
  if (What == Kind::Hit) return chord ? chord->Voicing : std::vector{kMiddleC};
  if (!chord) throw FormatError("the pattern follows the chords, but the section has none");
  if (What == Kind::Bass) return {chord->Bass + Value};
  if (What == Kind::BassFifth) return {chord->Fifth};
  const int size = static_cast<int>(chord->Voicing.size());
  return {chord->Voicing[Value % size] + kOctave * (Value / size)};
}

PatternBar ParseBar(std::string_view text) {
  PatternBar bar;
  while (!text.empty()) {
    if (text[0] == ' ') {
      text.remove_prefix(1);
    } else {
      bar.push_back(TakeStep(text));
    }
  }
  // Any other count is a step too many or too few, which would otherwise pass as a very odd rhythm.
  if (bar.empty() || 96 % bar.size() != 0) {
    throw FormatError(fmt::format("a bar cannot be divided into {} steps", bar.size()));
  }
  return bar;
}

}  // namespace pulselane
