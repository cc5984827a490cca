#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "engine/host/Application.h"
#include "game/play/chart/Chart.h"
#include "tests/game/GameTest.h"
#include "tests/support/Sounds.h"

namespace pulselane {

/// The game with songs that can be told apart by ear: each holds one level, a tenth of its id.
class MenuTest : public GameTest {
 protected:
  static constexpr int kSilence = 0;

  MenuTest() { InstallSongs(); }

  /// As long as the longest chart unless told otherwise, so that it can stand in for any song's sound. One level
  /// needs few samples a second, and a small file loads as quickly as a short one.
  static std::string SoundOf(int songId, std::optional<double> seconds = std::nullopt) {
    return WavFile(MakeWave(
        seconds.value_or(ChartSeconds()), [songId](double) { return songId / 10.0; }, 4000));
  }

  /// Replaces the sound of the preinstalled songs, by one as long as the longest chart unless told otherwise: a sound
  /// that ends before its chart does is a damaged one.
  void InstallSongs(std::optional<double> seconds = std::nullopt) const {
    for (int id = 1; const char* name : {"Daybreak", "Nightdrive", "Afterglow"}) {
      ReplaceFile(DataFile("songs") / fmt::format("{}.mp3", name), SoundOf(id++, seconds));
    }
  }

  /// Until the end of the last note of the longest chart that ships.
  static double ChartSeconds() {
    static const double seconds = [] {
      int end = 0;
      for (const auto& entry : std::filesystem::directory_iterator(Application::ContentFolder() / "streaming" /
                                                                   "CopyPersistent" / "songs")) {
        if (!entry.path().string().ends_with("Map.json")) continue;
        for (const SoundNoteConfig& note : ParseChart(ReadFile(entry.path()), [](int) { return true; }))
          end = std::max({end, note.Time, note.Endtime});
      }
      EXPECT_GT(end, 0);
      return end / 1000.0 + 1;
    }();
    return seconds;
  }

  /// The id of the song that is sounding; the sum, if there are several.
  int Heard() {
    game_->Step(3);
    return static_cast<int>(std::lround(HeardLevel() * 10));
  }

  bool IsShown(const std::string& path) const { return game_->Get(path).At("active").AsBool(); }

  /// A part of the card at this place in the list, counted from 1.
  static std::string Card(int place, std::string_view part) {
    return fmt::format("Window_Main/bottom/MusicContent/MusicNode/Viewport/Content/#{}/{}", place - 1, part);
  }

  void OpenSettings() { game_->Tap("Window_Main/bottom/BottomBtnNode/SetBtn"); }
  void OpenSongs() { game_->Tap("Window_Main/bottom/BottomBtnNode/MusicBtn"); }
};

}  // namespace pulselane
