/*
 * Feeds short scores through the reader, the chart maker, the voice renderer, the mixer and the
 * catalogue, and compares what comes out with fixed values. Most tests share a fixture that writes
 * the text into a temporary folder and reads it back as a file, so includes and line numbers work
 * as they do on disk. From there a score goes to `MakeChart`, to `MixDown`, or through `BuildSong`
 * to `Catalogue`. The two tests without the fixture call the chord parser and the voice renderer
 * directly.
 */
#include <complex>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/files/Files.h"
#include "base/files/TemporaryFolder.h"
#include "tests/tools/content/Listening.h"
#include "tools/content/score/Notation.h"
#include "tools/content/score/ScoreReader.h"
#include "tools/content/score/ScoreText.h"
#include "tools/content/song/Catalogue.h"
#include "tools/content/song/Chart.h"
#include "tools/content/synth/Mixdown.h"
#include "tools/content/synth/SoundFile.h"
#include "tools/content/synth/Voice.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// Reads scores that can play the instrument "lead". Their text starts on line 2.
class Scores : public testing::Test {
 protected:
  Scores() { ReplaceFile(folder_ / "shared.inc", "instrument lead reverb=0.3\n  saw voices=2 detune=9\n  noise\n"); }

  Score Read(std::string_view text) const {
    ReplaceFile(folder_ / "test.score", fmt::format("include shared.inc\n{}", text));
    return ReadScore(folder_ / "test.score");
  }

  /// The chart of 16 bars at 120 beats a minute.
  std::vector<ChartNote> ChartOf(std::string_view details, std::string_view bars) const {
    // A bar lasts 2 s, so section b starts at 24,000 ms and the song ends at 32,000 ms. To pass
    // two settings, `details` must bring the line break and the indent between them.
    return MakeChart(Read(fmt::format(
        "song: T\n  id: 1\n  {}\nsection a bars=12\n  lead chart: {}\nsection b like a bars=4", details, bars)));
  }

  /// Builds a song from a recording, into a folder named after it.
  std::filesystem::path BuildOwnSong(int id, const std::string& name) const {
    // The score names files in the fixture's folder, so `ProvideRecording` must run first. The
    // target folder depends on the name and not on the ID, which lets two songs with one ID be
    // built.
    BuildSong(Read(fmt::format("song: {}\n  id: {}\n  recording: own.mp3\n  chart: own.json", name, id)),
              folder_ / name);
    return folder_ / name;
  }

  void ProvideRecording() const {
    WriteSoundFile(folder_ / "own.mp3", Signal(kSynthRate / 4));
    ReplaceFile(folder_ / "own.json", R"([{"Time": 2000, "TrackId": 3}])");
  }

  TemporaryFolder folder_;
};

TEST_F(Scores, FaultsAreReportedWithFileLineAndReason) {
  ReplaceFile(folder_ / "broken.inc", "\n\ninstrument mute");
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"tempo 120", "test.score:2: 'tempo' is not a statement"},
      {"set tempo=fast", "test.score:2: 'fast' is not a number from 30 to 300"},
      {"set tempo=0", "test.score:2: '0' is not a number from 30 to 300"},
      {"set temp=90", "test.score:2: 'set' has no setting 'temp'"},
      {"  saw", "test.score:2: an indented line must follow"},
      {"include nowhere.inc", "test.score:2: there is no file"},
      {"include test.score", "the files include each other"},
      {"include broken.inc", "broken.inc:3: the instrument has no layers"},
      {"instrument a\n  saw sustain=1", "test.score:3: a layer that sustains needs a release"},
      {"song: a/b\n  id: 1", "test.score:2: a song needs a name without"},
      {"song: T\n  // Soon.\n  lanes: Six", "test.score:4: 'Six' is not one of Five, Nine"},
      {"song: T\n  cover: rings red blue", "test.score:3: a cover is a motif and two colours"},
      {"section a\n  tuba: x", "test.score:3: there is no instrument 'tuba'"},
      {"section a like b", "test.score:2: there is no section 'b'"},
      {"section a\n  lead: @riff", "test.score:3: there is no pattern 'riff'"},
      {"section a\n  lead: C5 H5", "test.score:3: 'H' is not a step"},
      {"section a\n  lead: C5 D", "test.score:3: a note needs an octave"},
      {"section a\n  lead: x......", "test.score:3: a bar cannot be divided into 7 steps"},
      {"section a\n  lead: x *3", "test.score:3: 3 bars do not fit a section of 8"},
      {"section a\n  lead: r", "test.score:3: the pattern follows the chords, but the section has none"},
      {"section a\n  lead: x\n  chords: C | Gmoll", "test.score:4: 'Gmoll' is not a chord"},
      {"section a\n  lead: x\nset tempo=90", "test.score:4: 'set' must come before the first section"},
      {"", "test.score:1: the score plays nothing"},
  };
  for (const auto& fault : cases) {
    EXPECT_THAT([&] { Read(fault.text); }, ThrowsMessage<ScoreError>(HasSubstr(fault.message)));
  }
}

TEST_F(Scores, PatternsBecomeNotesInTimeAndKey) {
  // At tempo 60 a step of `call` lasts 1 s, and the offset starts the song at 1. F#4 starts at 4
  // and is held across the bar line until 6. Section b repeats both bars from 9 on, two semitones
  // up, so 72 becomes 74. Section c starts at 17 without that shift and has 16 steps of 0.25 s.
  // Swing delays its second step by 0.2 x 0.25 = 0.05 s, so the first note lasts 0.3 s and the
  // second 0.2 s.
  const Score score = Read(R"(set tempo=60 swing=0.2 offset=1
pattern call: C5 - . F#4 | - . Bb3 .
section a bars=2
  lead: @call
section b like a key=2
section c bars=1
  chords: Am G/B
  lead up=12: r1......f.......)");
  std::vector<std::string> notes;
  for (const ScoreNote& note : score.Tracks.at(0).Notes) {
    notes.push_back(fmt::format("{} at {:g} for {:g}", note.Pitch, note.Start, note.Length));
  }
  EXPECT_THAT(notes, ElementsAre("72 at 1 for 2", "66 at 4 for 2", "58 at 7 for 1", "74 at 9 for 2", "68 at 12 for 2",
                                 "60 at 15 for 1", "45 at 17 for 0.3", "69 at 17.3 for 0.2", "50 at 19 for 0.3"));
}

TEST(Chords, VoicesKeepCommonTonesAndMoveByStep) {
  EXPECT_THAT(Chord::Parse("C", 0).Voicing, ElementsAre(60, 64, 67));
  EXPECT_THAT(Chord::Parse("Am", 0).Voicing, ElementsAre(57, 60, 64));
  EXPECT_THAT(Chord::Parse("F", 0).Voicing, ElementsAre(57, 60, 65));
  // Two semitones above Ebmaj7 is Fmaj7: F, A, C and E are 53, 57, 60 and 64.
  EXPECT_THAT(Chord::Parse("Ebmaj7", 2).Voicing, ElementsAre(53, 57, 60, 64));
}

TEST(Voices, HighSawIsInTuneAndFoldsLittleBackBelowItsPitch) {
  const Instrument saw{{{.Wave = WaveShape::Saw, .Sustain = 1, .Release = 0.1}}};
  const Signal voice = RenderVoice(saw, 105, 0.3, 0);
  // Correlates a tenth of a second of the voice with a pure tone. Both frequencies measured below
  // complete whole cycles in that time, 352 and 186, so the strong one does not leak into the
  // reading of the weak one. The first 1000 samples are skipped to leave out the start of the
  // note.
  const auto strengthAt = [&](double hertz) {
    std::complex<double> sum;
    for (int i = 0; i < kSynthRate / 10; ++i) {
      sum += std::polar(1.0, 2 * std::numbers::pi * hertz * i / kSynthRate) * double{voice[1000 + i].Left};
    }
    return std::abs(sum);
  };
  // The twelfth harmonic of 3520 Hz folds back to 1860 Hz, at a twelfth of the strength if nothing prevents it.
  EXPECT_LT(strengthAt(1860), strengthAt(3520) / 1000);
}

TEST_F(Scores, RenderingIsRepeatableAndLimited) {
  const Score score = Read("set length=1 loudness=-6\nsection a bars=1\n  lead: C4 E4 G4 C5 . . . .");
  const Signal mix = MixDown(score);
  // Compared inside `EXPECT_TRUE`, so that a failure does not print the samples of both signals.
  EXPECT_TRUE(mix == MixDown(score));
  WriteSoundFile(folder_ / "loud.wav", mix);
  EXPECT_NEAR(DecodedSound(folder_ / "loud.wav").PeakDecibels(), -2.5, 0.1);
}

TEST_F(Scores, ChartThinsARunToTheDifficultyAndKeepsTheBeats) {
  const struct {
    const char* details;
    int openingSpacing, spacing;
  } cases[] = {{"difficulty: Easy", 1000, 500}, {"difficulty: Hard", 250, 250}, {"difficulty: Extreme", 250, 250}};
  // The pattern has a step every 125 ms, closer than any spacing expected here. The first note is
  // due at 2000 ms, where the second bar starts. Easy gives 22 notes up to section b and 16 from
  // there on.
  for (const auto& [details, openingSpacing, spacing] : cases) {
    int time = 2000;
    for (const ChartNote& note : ChartOf(details, "xxxxxxxxxxxxxxxx")) {
      // One wrong time would shift all that follow, so the test stops at the first.
      ASSERT_EQ(note.Time, time) << details;
      EXPECT_EQ(note.ChangesColor, time == 24'000) << details;
      time += time < 24'000 ? openingSpacing : spacing;
    }
    // The loop checks just the notes that exist; this line catches a chart that ends early.
    EXPECT_EQ(time, 32'000) << details;
  }
}

TEST_F(Scores, ChartClimbsWithTheMelodyAndLetsGoOfAHoldInTime) {
  const struct {
    const char* details;
    std::vector<int> lanes;
  } cases[] = {{"lanes: Five\n  difficulty: Hard", {4, 3, 2}}, {"lanes: Nine\n  difficulty: Hard", {8, 5, 2}}};
  for (const auto& [details, lanes] : cases) {
    // The chart opens with the second bar, so its notes 0 to 2 are C5, E5 and the held G5, and
    // note 3 is the C5 of the third bar. A higher pitch gets a lower lane number.
    const auto chart = ChartOf(details, "C5 E5 G5 G5 | C5 E5 G5 -");
    EXPECT_THAT(lanes, ElementsAre(chart[0].Lane, chart[1].Lane, chart[2].Lane)) << details;
    EXPECT_EQ(chart[1].EndTime, 0);
    // G5 sounds from 3000 to 4000 ms, but the hold ends at 3750, which leaves the hand 250 ms to
    // reach the next note.
    EXPECT_EQ(chart[2].EndTime, chart[3].Time - 250);
    // Note 9 is the next held G5, at 7000 ms. It becomes a plain tap, which an `EndTime` of 0
    // stands for.
    EXPECT_EQ(chart[9].EndTime, 0) << "a second hold so soon";
  }
}

TEST_F(Scores, OnlyASlowNoteLeapsToTheOppositeCorner) {
  const auto opening = [&](std::string_view bars) {
    const auto chart = ChartOf("lanes: Five\n  difficulty: Hard", bars);
    return std::pair(chart[0].Lane, chart[1].Lane);
  };
  // Four steps a bar put the notes 500 ms apart, and the octave leaps from lane 5 to lane 1. Eight
  // steps put them 250 ms apart, and the same octave gets no further than lane 3.
  EXPECT_EQ(opening("C5 C6 C5 C6"), std::pair(5, 1));
  EXPECT_EQ(opening("C5 C6 C5 C6 . . . ."), std::pair(5, 3));
}

TEST_F(Scores, ChartThatCannotReachDropTimeIsRefused) {
  // Two notes in each of the 15 bars from 2000 ms on make the 30 that the message mentions.
  EXPECT_THAT([&] { ChartOf("difficulty: Hard", "x x"); }, ThrowsMessage<ScoreError>(HasSubstr("give 30 notes")));
}

TEST_F(Scores, OwnRecordingIsPublishedUnderTheBaseUrl) {
  ProvideRecording();
  // Song 12 is handed over before song 9, yet the list below has it second: the order follows the
  // ID.
  Catalogue({BuildOwnSong(12, "Late Show"), BuildOwnSong(9, "Early")}).Publish(folder_ / "site", "https://a.test/x/");

  const Json::Array list = Json::Parse(ReadFile(folder_ / "site/songlist.json")).AsArray();
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[1].At("SongName").AsString(), "Late Show");
  EXPECT_EQ(list[1].At("SongPath").AsString(), "https://a.test/x/12-audio.mp3");
  EXPECT_EQ(ReadFile(folder_ / "site/12-audio.mp3"), ReadFile(folder_ / "own.mp3"));
  EXPECT_EQ(ReadFile(folder_ / "site/12-chart.json"), ReadFile(folder_ / "own.json"));
}

TEST_F(Scores, ClashingSongsAndUnusableRecordingsAreRefused) {
  ProvideRecording();
  const std::vector clashing = {BuildOwnSong(9, "One"), BuildOwnSong(9, "Two")};
  EXPECT_THAT([&] { Catalogue{clashing}; }, ThrowsMessage<ArgumentError>(HasSubstr("have the same ID")));
  ReplaceFile(folder_ / "own.mp3", "silence");
  EXPECT_THAT([&] { BuildOwnSong(9, "One"); }, ThrowsMessage<IoError>(HasSubstr("own.mp3")));
  // The recording is still unusable at this point, so an error about own.json also shows that the
  // chart is examined before the sound.
  ReplaceFile(folder_ / "own.json", "[{");
  EXPECT_THAT([&] { BuildOwnSong(9, "One"); }, ThrowsMessage<FormatError>(HasSubstr("own.json")));
}

}  // namespace
}  // namespace pulselane
