#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "base/files/TemporaryFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedVariable.h"
#include "tools/playtest/Driver.h"

namespace pulselane {

/// The whole game, in English, with the shipped content, a fixed seed and a data folder that outlasts restarts. The
/// helpers that wait throw when they wait in vain, which fails the test.
class GameTest : public testing::Test {
 protected:
  GameTest();

  /// Starts the program with `options_`, after quitting the one that runs. No frame has run yet.
  void Start();
  /// Starts, and waits until the first song's start hint can be pressed.
  void StartToHint();
  /// Starts, and leaves the first song for the main menu.
  void StartToMenu();
  void Quit() { game_.reset(); }

  /// Replaces the present run, or the menu, with a run of the song, and waits for its start hint.
  void EnterSong(int songId);
  void StartSong() { game_->StartSong(); }

  void Await(const std::function<bool()>& condition, std::string_view what, double seconds = 60) {
    game_->Await(condition, what, seconds);
  }
  void AwaitHint() { game_->AwaitHint(); }
  void AwaitMenu();
  void AwaitWindow(std::string_view name, double seconds = 60);
  void AwaitIdle() { game_->AwaitIdle(); }

  bool IsOpen(std::string_view path) const { return static_cast<bool>(game_->Find(path)); }
  /// Back to front.
  std::vector<std::string> Windows() const;
  std::string Text(std::string_view path) const { return game_->Get(path).At("text").AsString(); }
  std::string ToastText() const { return Text("Toast/p1/p2/Text"); }
  /// A member of the driver's state, such as "domain", "run/score" or "profile/MusicCurrency".
  Json State(std::string_view path) const;
  /// The records of the analytics file, which is written only with `options_.Phone`.
  std::vector<Json> Events(std::string_view name = {}) const;

  std::filesystem::path DataFile(std::string_view name) const { return options_.DataFolder / name; }
  /// Gives a song another chart. Call it before the song's run is built.
  void WriteChart(std::string_view fileName, std::string_view chart) const;
  /// Puts a file into a resource folder that is searched before the real ones.
  void WriteResource(std::string_view fileName, std::string_view content) const;

  ScopedVariable language_{"LANGUAGE", "en"};
  LogCapture log_;
  TemporaryFolder folder_;
  GameOptions options_;
  std::optional<Driver> game_;
};

}  // namespace pulselane
