#pragma once

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "tests/game/GameTest.h"
#include "tests/support/Sounds.h"

namespace pulselane {

/// The game with songs that can be told apart by ear: each holds one level, a tenth of its id.
class MenuTest : public GameTest {
 protected:
  static constexpr int kSilence = 0;

  MenuTest() { InstallSongs(60); }

  static std::string SoundOf(int songId, double seconds = 60) {
    return WavFile(MakeWave(
        seconds, [songId](double) { return songId / 10.0; }, 8000));
  }

  /// Replaces the sound of the preinstalled songs.
  void InstallSongs(double seconds) const {
    for (int id = 1; const char* name : {"Daybreak", "Nightdrive", "Afterglow"}) {
      ReplaceFile(DataFile("songs") / fmt::format("{}.mp3", name), SoundOf(id++, seconds));
    }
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
