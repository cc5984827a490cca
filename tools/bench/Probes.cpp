/*
 * Holds the measurements that run inside the game, which other code looks up by name in the table
 * at the end. Each one opens a `Session` on the given data folder, drives the game through songs
 * or the menu, and returns its figures as a JSON object. The `Workload` sets how many frames,
 * songs, notes or repeats it uses. Several probes change the catalogue or the files in the data
 * folder, so they depend on the order of their steps.
 */
#include "tools/bench/Probes.h"

#include <thread>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/play/run/GameCtrl.h"
#include "game/startup/RunDomains.h"
#include "tools/bench/Gauges.h"
#include "tools/bench/Session.h"

namespace pulselane {
namespace {

using Folder = std::filesystem::path;

/// A song that is not in the catalogue, with the cover of `model`.
SongData InventSong(const SongData& model, int number) {
  SongData song = model;
  // Numbers start at the count of shipped songs, so the new IDs are distinct and stay clear of
  // shipped ones below 1000.
  song.ID = 1000 + number;
  song.SongName = fmt::format("{} {}", model.SongName, number);
  // `copy_file` throws if the target exists, so the new song must resolve to a cover path that is
  // not yet taken.
  std::filesystem::copy_file(model.CoverLocalPath(), song.CoverLocalPath());
  return song;
}

// Copies the records, so the result outlives the replacement of the catalogue in `Menu`.
std::vector<SongData> Catalogue() {
  std::vector<SongData> songs;
  for (const auto& [id, song] : SongData::Data()) songs.push_back(*song);
  return songs;
}

Json Launch(const Folder& dataFolder, const Workload&) {
  Session session(dataFolder, Session::Mode::Window);
  // Returns the moment at which the hint appeared, not a duration: the process that launched this
  // one knows when it began.
  return Json::Object{{"shownAt", session.AwaitOnScreen([&] { return session.Game().IsHintUp(); }, "the start hint")}};
}

// The mode is a template parameter, so the same steps serve two entries of the table, and the
// drawn and undrawn figures differ by the drawing alone.
template <Session::Mode kMode>
Json DensestSong(const Folder& dataFolder, const Workload& workload) {
  Session session(dataFolder, kMode);
  const auto song = session.FetchDensestSong();
  session.StartSong(song->ID);
  Json figures = session.Play(workload.SongFrames).Summary();
  figures.Set("song", song->SongName);
  // The peak covers the process since its start, so it belongs to this song as long as the process
  // runs one probe.
  figures.Set("peak", Gauges::PeakMegabytes());
  return figures;
}

/// How far the song clock is ahead of the audio while the song plays on for half a second.
double ClockLead(Session& session) {
  const RunHandle run = RunHandle::Current();
  std::vector<double> leads;
  // Takes a sample in each frame at the same phase, so both clocks are read at the same point of
  // the frame.
  const Subscription afterTheSongsStep = Application::Get().Subscribe(FramePhase::Tweens, [&] {
    leads.push_back(run->CurrentSoundTime.Value() - static_cast<double>(run->AudioTime()));
  });
  session.Play(30);
  // The median keeps a single late frame from passing for a shift of the clock.
  return Gauges::Median(leads);
}

Json Drift(const Folder& dataFolder, const Workload& workload) {
  Session session(dataFolder, Session::Mode::Window);
  session.StartSong(session.FetchDensestSong()->ID);
  const RunHandle run = RunHandle::Current();
  const auto stall = [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); };
  // A constant lead is no drift, so the lead before the first stall serves as the zero point.
  const double leadAtFirst = ClockLead(session);
  double drift = 0;
  // Keeps the worst case in either direction. With 4 ms at first, later leads of 9 and -3 ms give
  // a drift of 7 ms.
  const auto playOn = [&] { drift = std::max(drift, std::abs(ClockLead(session) - leadAtFirst)); };

  for (int pause = 0; pause < workload.Pauses; ++pause) {
    stall();
    playOn();
    // Pausing by the button and going to the background take different paths, and a stall may come with either.
    stall();
    // Even rounds tap the button and odd ones use `SetPaused`. Both then wait for the pause window
    // and go on through its resume button.
    pause % 2 ? session.Game().SetPaused(true) : session.Game().Tap("Window_Game/PauseBtn");
    session.Game().Step(5);
    stall();
    session.Game().SetPaused(false);
    session.Game().Await([&] { return static_cast<bool>(session.Game().Find("Window_Pause")); }, "the pause window");
    session.Game().AwaitIdle();
    session.Game().Tap("Window_Pause/Bg/ResumeBtn");
    // The resume button starts a countdown, and the lead may be measured again only once the run
    // is no longer paused.
    session.Game().Await([&] { return !run->IsPaused(); }, "the countdown to end");
    playOn();
  }
  return Json::Object{{"drift", drift}};
}

/// Flings the list on and on, as someone who looks for a song far down does.
FrameLog ScrollMenu(Session& session, int frames) {
  constexpr int kDragFrames = 12;
  constexpr int kFlingFrames = 40;
  FrameLog log;
  for (int frame = 0; frame < frames; ++frame) {
    // A fling takes 40 frames. For 12 of them the pointer is down and moves 40 units a frame, from
    // 200 to 640; it is let go at 680 and stays there for the other 28 while the list glides on.
    const int step = std::min(frame % kFlingFrames, kDragFrames);
    session.Game().SetPointer({270, 200 + 40 * step}, step < kDragFrames);
    session.Step(log);
  }
  return log;
}

Json Menu(const Folder& dataFolder, const Workload& workload) {
  Session session(dataFolder, Session::Mode::Window);
  Driver& game = session.Game();
  // The catalogue is read after the start hint, when the game has finished starting up.
  game.AwaitHint();
  const std::vector<SongData> shipped = Catalogue();
  std::vector<SongData> songs = shipped;
  // With 8 shipped songs and a menu of 20, this adds the numbers 8 to 19 and goes through the
  // shipped songs again for their models. There must be at least one shipped song.
  for (int number = std::ssize(songs); number < workload.MenuSongs; ++number) {
    songs.push_back(InventSong(shipped[number % shipped.size()], number));
  }
  // Has to come before the navigation below, so that the menu opens with the longer list.
  SongData::Replace(songs);

  const std::string firstCard = "Window_Main/bottom/MusicContent/MusicNode/Viewport/Content/#0";
  const double start = Gauges::NowMs();
  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
  const double shownAt =
      session.AwaitOnScreen([&] { return game.Find(firstCard) && game.Find("Window_TopInfo"); }, "the menu");
  game.AwaitIdle();

  const auto card = game.Find(firstCard)->GetTransform();
  const float heightAtFirst = card->Position().y;
  Json figures = ScrollMenu(session, workload.ScrollFrames).Summary();
  // Without this check, a fling that missed the list would yield the frame times of a menu at
  // rest.
  if (card->Position().y <= heightAtFirst) throw InvalidOperationError("The menu did not scroll.");
  figures.Set("open", shownAt - start);
  return figures;
}

/// The chart played again and again until it has `count` notes.
std::string RepeatedChart(const std::vector<SoundNoteConfig>& notes, int count) {
  // A tap has an `Endtime` of 0, so the later of the two values is where the last note ends.
  // `notes` must not be empty.
  const int period = std::max(notes.back().Time, notes.back().Endtime);
  std::vector<std::string> records;
  for (int index = 0; index < count; ++index) {
    const SoundNoteConfig& note = notes[index % notes.size()];
    // The whole-number division counts the finished rounds. With 250 notes, index 600 is note 100
    // of the third round and is delayed by two periods.
    const int delay = index / static_cast<int>(notes.size()) * period;
    // An `Endtime` of 0 is left as it is: with the delay added, a tap would turn into a hold.
    records.push_back(fmt::format(R"({{"Time":{},"Endtime":{},"TrackId":{},"Obstacle":{},"Change":{}}})",
                                  note.Time + delay, note.Endtime != 0 ? note.Endtime + delay : 0, note.TrackId,
                                  note.Obstacle, note.Change));
  }
  return fmt::format("[{}]", fmt::join(records, ","));
}

Json LongChart(const Folder& dataFolder, const Workload& workload) {
  Session session(dataFolder, Session::Mode::Headless);
  const auto song = session.FetchDensestSong();
  const auto medianFrame = [&] {
    session.StartSong(song->ID);
    return Gauges::Median(session.Play(workload.SongFrames).Milliseconds);
  };
  // Must be measured before the song's files are replaced.
  const double shortFrame = medianFrame();

  const std::vector<SoundNoteConfig> notes = Session::ShippedChart(*song);
  ReplaceFile(song->MapLocalPath(), RepeatedChart(notes, workload.ChartNotes));
  // The sound as often, one file after another, as a sound that ends before its chart is a damaged one.
  const std::string sound = ReadFile(song->SongLocalPath());
  std::string repeated;
  // Rounds up, so the sound lasts as long as the chart: 1000 notes from a chart of 300 take four
  // copies.
  for (std::size_t played = 0; played < static_cast<std::size_t>(workload.ChartNotes); played += notes.size())
    repeated += sound;
  ReplaceFile(song->SongLocalPath(), repeated);
  // Taken after the files are written, so that preparing them does not count as loading.
  const double start = Gauges::NowMs();
  GameDomain::Play(song->ID);
  session.Game().Await([&] { return session.Game().IsHintUp(); }, "the long chart");
  const double load = Gauges::NowMs() - start;
  // The second `medianFrame()` starts the song again, this time from the replaced files.
  return Json::Object{{"load", load}, {"shortFrame", shortFrame}, {"longFrame", medianFrame()}};
}

Json Restarts(const Folder& dataFolder, const Workload& workload) {
  constexpr int kFramesOfPlay = 600;
  Session session(dataFolder, Session::Mode::Headless);
  const int songId = session.FetchDensestSong()->ID;
  const auto restart = [&](int times) {
    for (int time = 0; time < times; ++time) {
      session.StartSong(songId);
      session.Play(kFramesOfPlay);
      Renderer::Get().DrawOffScreen();  // or a leak of textures would not show
    }
    // Uses the resident memory, as the peak cannot fall and would hide what a restart gives back.
    return std::pair(static_cast<int>(Scene::Get().ObjectCount()), Gauges::ResidentMegabytes());
  };
  // The first runs fill the caches, and take the first-play guide away.
  const auto [objectsBefore, memoryBefore] = restart(2);
  // Both counts are taken at the same point after a run, so the differences show what the restarts
  // left behind.
  const auto [objects, memory] = restart(workload.Restarts);
  return Json::Object{{"objects", objects - objectsBefore}, {"memory", memory - memoryBefore}};
}

}  // namespace

// Small values that still take each probe through all its steps: 15 frames of scrolling cover one
// whole drag of 12 and its release.
Workload Workload::Quick() {
  return {.Launches = 1,
          .FloorFrames = 5,
          .SongFrames = 30,
          .Pauses = 1,
          .MenuSongs = 20,
          .ScrollFrames = 15,
          .ChartNotes = 1000,
          .Restarts = 1};
}

// The names are those that the budget table passes to `--probe`, so a name has to change in both
// places. The map is built at the first call, and the reference stays valid after it.
const std::map<std::string, Probe>& Probes() {
  static const std::map<std::string, Probe> probes{
      {"undrawn", DensestSong<Session::Mode::Headless>},
      {"drawn", DensestSong<Session::Mode::Window>},
      {"launch", Launch},
      {"drift", Drift},
      {"menu", Menu},
      {"chart", LongChart},
      {"restarts", Restarts},
  };
  return probes;
}

}  // namespace pulselane
