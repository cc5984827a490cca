#include "tools/bench/Session.h"

#include <limits>

#include <GLES3/gl3.h>
#include <SDL_video.h>

#include "base/files/Files.h"
#include "engine/host/DesktopHost.h"
#include "engine/render/Renderer.h"
#include "game/data/songs/SongManager.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/run/GameCtrl.h"
#include "game/startup/RunDomains.h"
#include "tools/bench/Allocations.h"
#include "tools/bench/Gauges.h"
#include "tools/playtest/Bot.h"

namespace pulselane {
namespace {

double NotesPerMillisecond(const std::shared_ptr<const SongData>& song) {
  const auto notes = Session::ShippedChart(*song);
  return static_cast<double>(notes.size()) / (notes.back().Time - notes.front().Time);
}

}  // namespace

Json FrameLog::Summary() const {
  return Json::Object{{"median", Gauges::Median(Milliseconds)},
                      {"p99", Gauges::Percentile(Milliseconds, 0.99)},
                      {"allocations", Gauges::Median(Allocations)},
                      {"drawCalls", MostDrawCalls}};
}

/// The desktop host, telling apart the time that a frame takes from the time that it waits for its turn.
class Session::Window : public DesktopHost {
 public:
  Window() : DesktopHost("Pulselane bench") { SDL_GL_SetSwapInterval(0); }

  void Present() override {
    ShowFrame();
    glFinish();
    ShownAt = Gauges::NowMs();
    WaitForNextFrame();
    Waited = Gauges::NowMs() - ShownAt;
  }

  double ShownAt = 0;
  double Waited = 0;
};

Session::Session(const std::filesystem::path& dataFolder, Mode mode)
    : Session(dataFolder, mode == Mode::Window ? std::make_unique<Window>() : nullptr) {}

Session::Session(const std::filesystem::path& dataFolder, std::unique_ptr<Window> window)
    : window_(window.get()),
      driver_(
          {.DataFolder = dataFolder}, [](ApplicationSettings& settings) { settings.Seed = 1; }, std::move(window)) {}

// What a frame destroys may still be in its picture, so it is the next frame that counts.
double Session::AwaitOnScreen(const std::function<bool()>& condition, std::string_view what) {
  driver_.Await(condition, what);
  driver_.Step();
  return window_->ShownAt;
}

std::shared_ptr<const SongData> Session::FetchDensestSong() {
  driver_.AwaitHint();
  const auto song =
      std::ranges::max(SongData::SongIds() | std::views::transform(SongData::Require), {}, NotesPerMillisecond);
  SongManager::DownloadSong(song->ID);
  driver_.Await([&] { return SongManager::CheckSongDownloadState(song->ID) == DownloadState::Downloaded; }, "the song");
  return song;
}

void Session::StartSong(int songId) {
  GameDomain::Play(songId);
  driver_.AwaitHint();
  driver_.StartSong();
  RunHandle::Current()->Player()->SetInvincible(std::numeric_limits<int>::max());
}

FrameLog Session::Play(int frames) {
  const RunHandle run = RunHandle::Current();
  Bot bot(driver_);
  FrameLog log;
  for (int frame = 0; frame < frames && !run->HasEnded(); ++frame) {
    if (run->IsPaused() || driver_.HasQuit()) throw InvalidOperationError("The song was interrupted.");
    bot.Steer();
    Step(log);
  }
  return log;
}

void Session::Step(FrameLog& log) {
  const std::int64_t allocatedBefore = Allocations::Count();
  const double start = Gauges::NowMs();
  driver_.Step();
  const double elapsed = Gauges::NowMs() - start;
  const std::int64_t allocated = Allocations::Count() - allocatedBefore;

  log.Milliseconds.push_back(window_ ? elapsed - window_->Waited : elapsed);
  log.Allocations.push_back(static_cast<double>(allocated));
  log.MostDrawCalls = std::max(log.MostDrawCalls, Renderer::Get().DrawCalls());
}

std::vector<SoundNoteConfig> Session::ShippedChart(const SongData& song) {
  return ParseChart(ReadFile(Application::Get().StreamingFolder() / song.MapPath), [](int) { return true; });
}

}  // namespace pulselane
