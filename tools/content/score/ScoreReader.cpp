/*
 * Turns the lines of a score into timed notes in a single pass from top to bottom. Each top-level
 * line goes to a handler chosen by its keyword, and instruments, patterns and sections are stored
 * by name as they are read, so a line can refer only to what stands above it. A section is played
 * at the moment it is read, and also kept as text for later "like" lines. The running position
 * beats_ ties this together: notes are placed from it, and it moves on once a section's parts have
 * all been played.
 */
#include "tools/content/score/ScoreReader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/files/Files.h"
#include "tools/content/score/Notation.h"
#include "tools/content/score/ScoreText.h"

namespace pulselane {
namespace {

// Added after the end of the last section when no "set" line gives a length.
constexpr double kTailSeconds = 2.5;
// Limits both the "length" setting and the place where a section may end.
constexpr double kLongestSeconds = 600;

using Pattern = std::vector<PatternBar>;

/// The enumerator whose place in `names` the word has.
template <typename Enum>
Enum Choose(const ScoreLine& line, std::string_view word, const std::vector<std::string_view>& names) {
  // The position in the list is cast straight to the enumerator, so the names must stand in the
  // order of the enum, which must count up from 0 without gaps. "pulse" is at place 2 of the wave
  // shapes and gives the enumerator with value 2; for a bool, "no" is 0 and "yes" is 1.
  const auto found = std::ranges::find(names, word);
  if (found == names.end()) line.Fail(fmt::format("'{}' is not one of {}", word, fmt::join(names, ", ")));
  return static_cast<Enum>(found - names.begin());
}

// The result refers into the table. Callers that go on to change it, as the "like" lines do, copy
// it first, so the model stays as it was.
template <typename Value>
const Value& Lookup(const ScoreLine& line, const std::map<std::string, Value>& table, const std::string& name,
                    std::string_view kind) {
  const auto found = table.find(name);
  if (found == table.end()) line.Fail(fmt::format("there is no {} '{}'", kind, name));
  return found->second;
}

/// The name after "like" in a line such as "section reprise like chorus".
std::optional<std::string> ModelOf(const ScoreLine& line) {
  // The first word is the new name itself, so a line with one word or none has no model. A missing
  // name is reported later, by Word(0).
  if (line.Words.size() < 2) return std::nullopt;
  if (line.Words.size() != 3 || line.Words[1] != "like") line.Fail("only 'like' and one name may follow the name");
  return line.Words[2];
}

SynthLayer ReadLayer(const ScoreLine& line) {
  // The keyword picks the wave, and the settings then overwrite fields in place. A setting that
  // the line leaves out keeps the default of SynthLayer.
  SynthLayer layer{Choose<WaveShape>(line, line.Keyword, {"sine", "saw", "pulse", "noise"})};
  line.ReadSettings({{"gain", &layer.Gain, 0, 10},
                     {"up", &layer.Transpose, -48, 48},
                     {"hz", &layer.Hertz, 20, 16000},
                     {"voices", &layer.Voices, 1, 9},
                     {"detune", &layer.Detune, 0, 100},
                     {"width", &layer.Width, 0.05, 0.95},
                     {"wait", &layer.Wait, 0, 1},
                     {"attack", &layer.Attack, 0.0001, 20},
                     {"decay", &layer.Decay, 0.001, 20},
                     {"sustain", &layer.Sustain, 0, 1},
                     {"release", &layer.Release, 0, 10},
                     {"bend", &layer.Bend, -60, 60},
                     {"bendtime", &layer.BendTime, 0.001, 20},
                     {"vibrato", &layer.Vibrato, 0, 100},
                     {"fm", &layer.Fm, 0, 20},
                     {"ratio", &layer.FmRatio, 0.1, 20},
                     {"fmtime", &layer.FmTime, 0.001, 20},
                     {"drive", &layer.Drive, 0, 20},
                     {"highpass", &layer.HighPass, 20, 16000},
                     {"lowpass", &layer.LowPass, 20, 18000},
                     {"resonance", &layer.Resonance, 0.5, 12},
                     {"sweep", &layer.Sweep, -8, 8},
                     {"sweeptime", &layer.SweepTime, 0.001, 20}});
  // Checked once the settings are in, so that a default counts as much as a given value.
  if (layer.Sustain > 0 && layer.Release == 0) line.Fail("a layer that sustains needs a release");
  return layer;
}

CoverDesign ReadCover(const ScoreLine& line) {
  const auto words = SplitScoreText(line.Body, ' ');
  const auto isColor = [](const std::string& word) {
    // Seven characters with '#' in front leave six to check, and the search from place 1 must find
    // none that is not a hexadecimal digit.
    return word.size() == 7 && word[0] == '#' && word.find_first_not_of("0123456789abcdefABCDEF", 1) == word.npos;
  };
  if (words.size() != 3 || !isColor(words[1]) || !isColor(words[2])) {
    line.Fail("a cover is a motif and two colours such as #ff3ea5");
  }
  return {Choose<CoverMotif>(line, words[0],
                             {"sunrise", "rings", "waves", "skyline", "heart", "planet", "tunnel", "burst"}),
          words[1], words[2]};
}

std::filesystem::path ReadFileName(const ScoreLine& line) {
  // Relative to the file that holds the line, which for an included file is not the score that was
  // opened.
  const auto file = line.File.parent_path() / line.Body;
  if (!FileExists(file)) line.Fail(fmt::format("there is no file {}", file.string()));
  return file;
}

void ReadSongDetail(const ScoreLine& line, SongHeader& song) {
  if (line.Keyword == "id") {
    song.Id = static_cast<int>(line.ToNumber(line.Body, 1, 1'000'000));
  } else if (line.Keyword == "artist") {
    song.Artist = line.Body;
  } else if (line.Keyword == "difficulty") {
    song.Difficulty = Choose<SongDifficulty>(line, line.Body, kSongDifficultyNames);
  } else if (line.Keyword == "mark") {
    song.Mark = Choose<SongMark>(line, line.Body, kSongMarkNames);
  } else if (line.Keyword == "lanes") {
    song.Lanes = Choose<SongLanes>(line, line.Body, kSongLanesNames);
  } else if (line.Keyword == "preinstalled") {
    song.Preinstalled = Choose<bool>(line, line.Body, {"no", "yes"});
  } else if (line.Keyword == "cover") {
    song.Cover = ReadCover(line);
  } else if (line.Keyword == "recording") {
    song.Recording = ReadFileName(line);
  } else if (line.Keyword == "chart") {
    song.Chart = ReadFileName(line);
  } else {
    line.Fail(fmt::format("a song has no '{}'", line.Keyword));
  }
}

// Fills the header from the indented lines first and checks it as a whole afterwards, as the
// details may come in any order.
SongHeader ReadSong(const ScoreLine& line) {
  SongHeader song{.Name = line.Body};
  // The name becomes part of file names and of the copy list.
  if (song.Name.empty() || song.Name.find_first_of("/\\|") != song.Name.npos) {
    line.Fail("a song needs a name without / \\ or |");
  }
  for (const ScoreLine& detail : line.Children) ReadSongDetail(detail, song);
  // 0 can only mean that no id was given, because ReadSongDetail accepts none below 1.
  if (song.Id == 0) line.Fail("the song needs an id");
  // The two differ in emptiness only when exactly one was given. Read and BuildSong rely on this
  // and look at the recording alone.
  if (song.Recording.empty() != song.Chart.empty()) line.Fail("a recording and its chart go together");
  return song;
}

/// A stretch of bars. Its chord line and its parts stay text, so that a later section can play them in another key.
struct Section {
  // Doubles, because ReadSettings stores through pointers to double. ReadSection rounds the bars
  // down before they are used.
  double Bars = 8;
  double Key = 0;
  std::map<std::string, ScoreLine> Lines;
};

/// The chords of a section, bar by bar; those of one bar share it equally.
class Harmony {
 public:
  // Parses the chord text in the key of the section at hand, which is why a "like" section with
  // another key gets other chords from the same line. Without a chord line bars_ stays empty, and
  // At then answers null.
  explicit Harmony(const Section& section) {
    const auto found = section.Lines.find("chords");
    if (found == section.Lines.end()) return;
    const ScoreLine& line = found->second;
    for (const std::string& bar : SplitScoreText(line.Body, '|')) {
      bars_.emplace_back();
      for (const std::string& symbol : SplitScoreText(bar, ' ')) {
        bars_.back().push_back(line.Blaming([&] { return Chord::Parse(symbol, static_cast<int>(section.Key)); }));
      }
    }
  }

  // Bars wrap around, so four bars of chords serve a section of eight. Within a bar the integer
  // division shares out the steps: with 2 chords and 8 steps, steps 0 to 3 give chord 0, and step
  // 5 gives 5 * 2 / 8 = 1. The index stays in range as long as step < steps. The pointer is good
  // only while the Harmony lives.
  const Chord* At(std::size_t bar, std::size_t step, std::size_t steps) const {
    if (bars_.empty()) return nullptr;
    const auto& chords = bars_[bar % bars_.size()];
    return &chords[step * chords.size() / steps];
  }

 private:
  std::vector<std::vector<Chord>> bars_;
};

/// How a part is played. The fade and the tone move in a straight line through the section.
struct PartStyle {
  double Up = 0;
  double Gain = 0;
  double Fade = 0;
  double Tone = 0;
  double Open = 0;
  bool Charted = false;

  // Settings and words are taken apart by ParseLine, so "chart" may stand before or after the
  // settings.
  explicit PartStyle(const ScoreLine& line) {
    line.ReadSettings({{"up", &Up, -48, 48},
                       {"gain", &Gain, -60, 12},
                       {"fade", &Fade, -60, 60},
                       {"tone", &Tone, -8, 8},
                       {"open", &Open, -8, 8}});
    for (const std::string& word : line.Words) {
      if (word != "chart") line.Fail(fmt::format("a part cannot be '{}'", word));
      Charted = true;
    }
  }
};

class ScoreReader {
 public:
  // Good for one call per reader, since the result is moved out of score_ at the end.
  Score Read(const std::filesystem::path& file) {
    score_.File = file;
    for (const ScoreLine& line : ReadScoreLines(file)) ReadStatement(line);
    // A song with a recording brings its own sound, so it may do without tracks.
    const bool recorded = score_.Song && !score_.Song->Recording.empty();
    if (score_.Tracks.empty() && !recorded) throw ScoreError(file, 1, "the score plays nothing");
    // A length of 0 means that none was set, as the setting starts at 0.01. SecondsAt includes the
    // offset, so the derived length does too.
    if (score_.Length == 0) score_.Length = SecondsAt(beats_) + kTailSeconds;
    return std::move(score_);
  }

 private:
  void ReadStatement(const ScoreLine& line) {
    if (line.Keyword == "song") {
      score_.Song = ReadSong(line);
    } else if (line.Keyword == "set") {
      ReadSettings(line);
    } else if (line.Keyword == "instrument") {
      ReadInstrument(line);
    } else if (line.Keyword == "pattern") {
      ReadPattern(line);
    } else if (line.Keyword == "section") {
      ReadSection(line);
    } else {
      line.Fail(fmt::format("'{}' is not a statement", line.Keyword));
    }
  }

  void ReadSettings(const ScoreLine& line) {
    // Notes get their times in seconds as soon as a section is read, so a later change of tempo,
    // swing or offset would put the sections before and after it on different clocks. A section
    // has at least one bar, so beats_ is above 0 from the first one on.
    if (beats_ > 0) line.Fail("'set' must come before the first section");
    line.ReadSettings({{"tempo", &score_.Tempo, 30, 300},
                       {"swing", &score_.Swing, 0, 0.5},
                       {"offset", &score_.Offset, 0, 60},
                       {"length", &score_.Length, 0.01, kLongestSeconds},
                       {"room", &score_.Room, 0.1, 10},
                       {"echo", &score_.Echo, 0.1, 4},
                       {"loudness", &score_.Loudness, -40, -6}});
  }

  void ReadInstrument(const ScoreLine& line) {
    const auto model = ModelOf(line);
    // A copy of the model, layers included. The settings below replace single values of its mix,
    // while the child lines add layers to those inherited.
    Instrument instrument = model ? Lookup(line, instruments_, *model, "instrument") : Instrument();
    ChannelStrip& mix = instrument.Mix;
    line.ReadSettings({{"level", &mix.Level, -60, 12},
                       {"pan", &mix.Pan, -1, 1},
                       {"reverb", &mix.Reverb, 0, 2},
                       {"echo", &mix.Echo, 0, 2},
                       {"duck", &mix.Duck, 0, 1},
                       {"pumps", &mix.Pumps, 0, 1}});
    for (const ScoreLine& layer : line.Children) instrument.Layers.push_back(ReadLayer(layer));
    instruments_[line.Word(0, "a name")] = instrument;
    if (instrument.Layers.empty()) line.Fail("the instrument has no layers");
  }

  void ReadPattern(const ScoreLine& line) {
    const std::string& name = line.Word(0, "a name");
    // Stored after its bars are read, so a pattern cannot be built from itself; "@name" inside it
    // finds only an earlier pattern of that name.
    patterns_[name] = ReadBars(line);
  }

  /// Bars between '|'. "@name" stands for a pattern's bars, and "*3" repeats what it follows.
  Pattern ReadBars(const ScoreLine& line) const {
    Pattern bars;
    for (const std::string& item : SplitScoreText(line.Body, '|')) {
      const auto factors = SplitScoreText(item, '*');
      if (factors.empty() || factors.size() > 2) line.Fail(fmt::format("'{}' is not a bar", item));
      // A pattern yields all its bars and a written bar yields one, so "*" repeats either alike:
      // with a two-bar pattern, "@riff*3" adds six bars.
      const Pattern once = item.starts_with('@') ? Lookup(line, patterns_, factors[0].substr(1), "pattern")
                                                 : Pattern{line.Blaming([&] { return ParseBar(factors[0]); })};
      const int times = factors.size() == 2 ? static_cast<int>(line.ToNumber(factors[1], 1, 64)) : 1;
      for (int i = 0; i < times; ++i) bars.insert(bars.end(), once.begin(), once.end());
    }
    if (bars.empty()) line.Fail("there are no bars after the colon");
    return bars;
  }

  // Order matters here: the inherited text is overlaid with this section's own lines, the chords
  // are parsed in the final key, the parts are played from the old beats_, and only then does the
  // position move on.
  void ReadSection(const ScoreLine& line) {
    const auto model = ModelOf(line);
    Section section = model ? Lookup(line, sections_, *model, "section") : Section();
    line.ReadSettings({{"bars", &section.Bars, 1, 64}, {"key", &section.Key, -12, 12}});
    section.Bars = std::floor(section.Bars);
    // A part replaces the inherited one with the same keyword, and parts not mentioned are kept.
    for (const ScoreLine& part : line.Children) section.Lines[part.Keyword] = part;

    const Harmony harmony(section);
    // The map gives the parts in order of name, not of the file, and new tracks are created in
    // that order. A part whose name is no instrument fails in TrackFor.
    for (const auto& [name, part] : section.Lines) {
      if (name != "chords") Play(part, section, harmony);
    }
    beats_ += section.Bars * Score::kBeatsPerBar;
    ++sectionCount_;
    if (SecondsAt(beats_) > kLongestSeconds) line.Fail(fmt::format("the score runs over {} s", kLongestSeconds));
    sections_[line.Word(0, "a name")] = std::move(section);
  }

  /// Adds a part's notes to its track, repeating its bars until the section is full.
  void Play(const ScoreLine& part, const Section& section, const Harmony& harmony) {
    const PartStyle style(part);
    const Pattern pattern = ReadBars(part);
    const auto bars = static_cast<std::size_t>(section.Bars);
    // The pattern must fit a whole number of times. 4 bars go into a section of 8; 3 do not, and
    // neither do 16, as 8 % 16 is 8.
    if (bars % pattern.size() != 0) {
      part.Fail(fmt::format("{} bars do not fit a section of {}", pattern.size(), bars));
    }
    // Refers into score_.Tracks, where adding another track may move the elements, so it must not
    // be kept beyond this call.
    ScoreTrack& track = TrackFor(part);
    // Chords are handed out only if some layer takes its pitch from the note, that is, if it is no
    // noise and has no fixed frequency.
    const bool pitched = std::ranges::any_of(
        track.Patch.Layers, [](const SynthLayer& layer) { return layer.Wave != WaveShape::Noise && layer.Hertz == 0; });

    // Notes from this index on are the ones a tie prolongs. It starts at the end of the track, so
    // a tie that opens a section cannot stretch notes of the section before.
    std::size_t firstSounding = track.Notes.size();
    for (std::size_t bar = 0; bar < bars; ++bar) {
      const PatternBar& steps = pattern[bar % pattern.size()];
      const double stepBeats = static_cast<double>(Score::kBeatsPerBar) / steps.size();
      for (std::size_t i = 0; i < steps.size(); ++i) {
        const double beat = beats_ + bar * Score::kBeatsPerBar + i * stepBeats;
        // Runs from 0 towards 1 without reaching it; the first step of bar 2 in a section of 4 is
        // at 0.5.
        const double progress = (beat - beats_) / (bars * Score::kBeatsPerBar);
        const Chord* chord = pitched ? harmony.At(bar, i, steps.size()) : nullptr;
        // A tie leaves the index alone, so the loop below lengthens the notes already sounding.
        // Any other step moves it to the end, which also lets a step without pitches end them.
        if (steps[i].What != PatternStep::Kind::Tie) firstSounding = track.Notes.size();
        for (const int pitch : part.Blaming([&] { return steps[i].Pitches(chord, static_cast<int>(section.Key)); })) {
          track.Notes.push_back(
              {.Start = SecondsAt(beat),
               .Beat = beat,
               .Pitch = pitch + static_cast<int>(style.Up),
               .Velocity = steps[i].Velocity * std::pow(10, (style.Gain + style.Fade * progress) / 20),
               .Tone = style.Tone + style.Open * progress,
               .Section = sectionCount_,
               .Charted = style.Charted});
        }
        // The end is set anew at each step that a note lasts. It is the difference of two times
        // from SecondsAt, so a swung start or end is taken into account.
        for (std::size_t n = firstSounding; n < track.Notes.size(); ++n) {
          track.Notes[n].Length = SecondsAt(beat + stepBeats) - track.Notes[n].Start;
        }
      }
    }
  }

  ScoreTrack& TrackFor(const ScoreLine& part) {
    const auto track = std::ranges::find(score_.Tracks, part.Keyword, &ScoreTrack::Name);
    if (track != score_.Tracks.end()) return *track;
    // The instrument is looked up only when its track is first needed; later sections add to the
    // same track.
    return score_.Tracks.emplace_back(part.Keyword, Lookup(part, instruments_, part.Keyword, "instrument"));
  }

  // Swing delays just the second and fourth quarter of a beat. With a swing of 0.4, beat 1.25 is
  // played at 1.25 + 0.4 / 4 = 1.35, while 1.5 stays put. The tolerance takes up rounding, since
  // beats are sums of fractions such as a third.
  double SecondsAt(double beat) const {
    const bool swung = std::abs(std::fmod(beat, 0.5) - 0.25) < 1e-6;
    return score_.Offset + (beat + (swung ? score_.Swing / 4 : 0)) * score_.BeatSeconds();
  }

  Score score_;
  std::map<std::string, Instrument> instruments_;
  std::map<std::string, Pattern> patterns_;
  std::map<std::string, Section> sections_;
  double beats_ = 0;
  // Counts from 0 and goes into each note, so that MakeChart can tell where a new section begins.
  int sectionCount_ = 0;
};

}  // namespace

Score ReadScore(const std::filesystem::path& file) { return ScoreReader().Read(file); }

}  // namespace pulselane
