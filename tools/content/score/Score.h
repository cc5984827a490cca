#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pulselane {

/// The raw sound of an oscillator.
enum class WaveShape { Sine, Saw, Pulse, Noise };

/// One oscillator of an instrument with its envelope and filters. Times are in seconds; docs/songs.md has the units.
struct SynthLayer {
  WaveShape Wave = WaveShape::Sine;
  double Gain = 1;
  double Transpose = 0;
  double Hertz = 0;  ///< A fixed frequency, for drums; 0 follows the note.
  double Voices = 1;
  double Detune = 0;
  double Width = 0.5;
  double Wait = 0;
  double Attack = 0.001;
  double Decay = 0.3;
  double Sustain = 0;
  double Release = 0;  ///< 0 lets the layer ring out, however short the note.
  double Bend = 0;
  double BendTime = 0.05;
  double Vibrato = 0;
  double Fm = 0;
  double FmRatio = 1;
  double FmTime = 0.3;
  double Drive = 0;
  double HighPass = 0;
  double LowPass = 0;
  double Resonance = 0.7;
  double Sweep = 0;
  double SweepTime = 0.1;
};

/// An instrument's place in the mix.
struct ChannelStrip {
  double Level = 0;  ///< Loudness while it plays, in dB against the other channels, whatever its layers add up to.
  double Pan = 0;
  double Reverb = 0;
  double Echo = 0;
  double Duck = 0;   ///< How far it dips at each note of a pumping channel, 0 to 1.
  double Pumps = 0;  ///< 1 makes its notes the side chain.
};

/// A sound that notes are played with.
struct Instrument {
  std::vector<SynthLayer> Layers;
  ChannelStrip Mix;
};

/// One sounding note. Times are in seconds from the start of the audio.
struct ScoreNote {
  double Start = 0;
  double Length = 0;
  double Beat = 0;  ///< Beats from the first bar, before swing.
  int Pitch = 60;   ///< In semitones; 60 is middle C.
  double Velocity = 1;
  double Tone = 0;  ///< Octaves by which the low-pass filters are moved.
  int Section = 0;
  bool Charted = false;
};

/// An instrument with all that it plays, in order of time.
struct ScoreTrack {
  std::string Name;
  Instrument Patch;
  std::vector<ScoreNote> Notes;
};

/// How demanding a chart is made.
enum class SongDifficulty { Easy, Hard, Extreme };
/// The badge that a song wears in the menu.
enum class SongMark { Default, New, Hot };
/// The lane layout that a chart is made for.
enum class SongLanes { Five, Nine };

/// The enumerators as scores and the song list spell them.
inline const std::vector<std::string_view> kSongDifficultyNames = {"Easy", "Hard", "Extreme"};
inline const std::vector<std::string_view> kSongMarkNames = {"Default", "New", "Hot"};
inline const std::vector<std::string_view> kSongLanesNames = {"Five", "Nine"};

/// The picture that a cover is drawn around.
enum class CoverMotif { Sunrise, Rings, Waves, Skyline, Heart, Planet, Tunnel, Burst };

/// What a cover shows, and its two neon colours as "#rrggbb".
struct CoverDesign {
  CoverMotif Motif = CoverMotif::Rings;
  std::string Primary = "#ff3ea5";
  std::string Secondary = "#22e0ff";
};

/// What the song list says about a song.
struct SongHeader {
  int Id = 0;
  std::string Name;
  std::string Artist;
  SongDifficulty Difficulty = SongDifficulty::Easy;
  SongMark Mark = SongMark::Default;
  SongLanes Lanes = SongLanes::Five;
  bool Preinstalled = false;
  CoverDesign Cover;
  std::filesystem::path Recording;  ///< A finished MP3 that stands in for the tracks, or empty.
  std::filesystem::path Chart;      ///< The chart that goes with the recording.
};

/// A piece of music with every pattern, chord and repeat spelled out as notes.
struct Score {
  static constexpr int kBeatsPerBar = 4;

  std::filesystem::path File;
  std::optional<SongHeader> Song;  ///< Absent for a sound effect.
  double Tempo = 120;
  double Swing = 0;    ///< How late every second sixteenth comes, as a share of a sixteenth.
  double Offset = 0;   ///< Seconds before the first bar.
  double Length = 0;   ///< Seconds of audio.
  double Room = 2;     ///< Seconds that the reverb takes to die away.
  double Echo = 0.75;  ///< Beats between echoes.
  double Loudness = -14;
  std::vector<ScoreTrack> Tracks;

  double BeatSeconds() const { return 60 / Tempo; }
};

}  // namespace pulselane
