#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "game/data/songs/SongData.h"
#include "game/play/chart/Chart.h"
#include "tools/playtest/Driver.h"

namespace pulselane {

/// What each of a series of frames cost.
struct FrameLog {
  std::vector<double> Milliseconds;
  std::vector<double> Allocations;
  int MostDrawCalls = 0;

  /// "median", "p99", "allocations" (of the median frame) and "drawCalls".
  Json Summary() const;
};

/// One launch of the game, with the ways through it that the measurements share.
class Session {
 public:
  /// Which host the game runs on.
  enum class Mode {
    Headless,  ///< On the stepped clock, and not drawn.
    Window,    ///< On the desktop host, at its own pace. A frame's cost runs until the device has finished drawing.
  };

  Session(const std::filesystem::path& dataFolder, Mode mode);

  Driver& Game() { return driver_; }

  /// Runs frames until `condition` holds, and gives the time at which the window shows that, by `Gauges::NowMs`.
  double AwaitOnScreen(const std::function<bool()>& condition, std::string_view what);

  /// Waits for the catalogue, and downloads the song that has the most notes in a second.
  std::shared_ptr<const SongData> FetchDensestSong();
  /// Builds a run of the song and starts it, with a player who survives whatever a busy machine makes the bot miss.
  void StartSong(int songId);
  /// The bot plays on for `frames`, or until the song ends.
  FrameLog Play(int frames);
  /// Runs one frame, and adds it to the log.
  void Step(FrameLog& log);

  /// The chart that ships with a song of the catalogue.
  static std::vector<SoundNoteConfig> ShippedChart(const SongData& song);

 private:
  class Window;

  Session(const std::filesystem::path& dataFolder, std::unique_ptr<Window> window);

  Window* window_;  // Null when headless.
  Driver driver_;
};

}  // namespace pulselane
