#pragma once

#include <vector>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "game/data/UserManager.h"
#include "game/data/songs/SongData.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameCtrl.h"
#include "tests/game/GameTest.h"
#include "tests/support/Sounds.h"

namespace pulselane {

/// The whole game, with the first song swapped for a short silent one. All its notes are on a corner lane, so a player
/// who does nothing misses them, and dies of the fifth.
class RunWindowsTest : public GameTest {
 protected:
  static constexpr char kPauseButton[] = "Window_Game/PauseBtn";

  /// Starts the program, and waits at the start hint of a song of six seconds with notes at these milliseconds.
  void StartToShortSong(const std::vector<int>& noteTimes = {}) {
    StartToHint();
    Json chart = Json::Array();
    for (const int time : noteTimes) chart.Append(Json::Parse(fmt::format(R"({{"Time": {}, "TrackId": 1}})", time)));
    const auto song = SongData::Require(1);
    WriteChart(song->MapFileName(), chart.Write());
    ReplaceFile(song->SongLocalPath(), WavFile({8000, 1, std::vector<std::int16_t>(8000 * 6)}));
    EnterSong(1);
    Wait(0.5);
  }

  void Wait(double seconds) { game_->Step(static_cast<int>(std::lround(seconds * 60))); }
  void TapAndAwait(std::string_view button, std::string_view window) {
    game_->Tap(button);
    AwaitWindow(window);
  }
  void VisitBackground() {
    game_->SetPaused(true);
    game_->Step(2);
    game_->SetPaused(false);
    AwaitIdle();
  }

  static GameCtrl& CurrentRun() { return *GameContext::Require()->Get<GameCtrl>(); }
  std::string RunState() const { return State("run/state").AsString(); }
  int Coins() const { return State("profile/MusicCurrency").AsInt(); }
  bool IsActive(std::string_view path) const { return game_->Get(path).At("active").AsBool(); }
  float Fill(std::string_view path) const { return game_->Get(path).At("fill").AsFloat(); }

  /// The attributes of each event of this name, as "key=value key=value", without the one that all events have.
  std::vector<std::string> Reported(std::string_view event) const {
    std::vector<std::string> reports;
    for (const Json& record : Events(event)) {
      std::string& report = reports.emplace_back();
      for (const auto& [key, value] : record.At("attributes").AsObject()) {
        if (key != "player") report += fmt::format("{}{}={}", report.empty() ? "" : " ", key, value.AsString());
      }
    }
    return reports;
  }

  void TearDown() override { EXPECT_THAT(log_.Errors(), testing::IsEmpty()); }
};

}  // namespace pulselane
