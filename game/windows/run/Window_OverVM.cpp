#include "game/windows/run/Window_OverVM.h"

#include <array>

#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/core/DomainManager.h"
#include "framework/services/collections/IEnumerableExtension.h"
#include "game/data/UserManager.h"
#include "game/data/songs/SongManager.h"
#include "game/play/run/GameCtrl.h"
#include "game/startup/DomainEnum.h"
#include "game/windows/RunStart.h"
#include "game/windows/Visits.h"
#include "game/windows/Window_Await.h"
#include "game/windows/menu/Item_SoundVM.h"

namespace pulselane {
namespace {

constexpr Visits<Window_OverVM> kResultVisits{"over"};
/// The entry that marks a run's context once its coins have been paid.
constexpr char kPaidOut[] = "PaidOut";
/// The share of the song that earns each star.
constexpr std::array kStarShares{0.3, 0.7, 1.0};
constexpr float kRestartCoverSeconds = 1;

float CoinsForWholeSong(SoundDifficulty difficulty) {
  if (difficulty == SoundDifficulty::Easy) return 30;
  return difficulty == SoundDifficulty::Hard ? 45 : 60;
}

/// The songs that still lack a star, or all of them when none does.
std::vector<int> NextSongCandidates() {
  const UserManager& user = *UserManager::Ins();
  std::vector<int> songs = user.GetUnlockSongs();
  std::erase_if(songs, [&](int id) { return user.StarDic.TryGetValue(id).value_or(0) >= std::ssize(kStarShares); });
  return songs.empty() ? user.GetUnlockSongs() : songs;
}

void GoToMenu() { DomainManager::Ins().BeginNavTo(DomainEnum::MainScene); }

void EnterSong(int songId) { StartRun(songId, "result_song", kResultVisits.SceneId()); }

}  // namespace

// Kept on purpose: the song is the run's own record, as a refresh may have taken it out of the catalogue while it was
// played.
Window_OverVM::Window_OverVM(int musicId)
    : Progres(Clamp01(Run()->CurrentSoundTime.Value() / Run()->TotalSoundTime.Value())),
      name(Run()->Song().SongName),
      score(Run()->Score.Value()),
      SongId(musicId),
      percent(fmt::format("{}%", WholePercent(Progres.Value()))),
      CurrencyNumber(GetMusicCurrency()),
      Data(Run()->SongRecord()) {
  PayOut();
  kResultVisits.Count();
}

int Window_OverVM::GetMusicCurrency() const {
  return static_cast<int>(Progres.Value() * CoinsForWholeSong(Run()->Song().Difficulty));
}

int Window_OverVM::Stars() const {
  return static_cast<int>(std::ranges::count_if(kStarShares, [&](double share) { return Progres.Value() >= share; }));
}

void Window_OverVM::Record() const {
  AnalyzeMgr::LogEvent("show_settlementwnd", {{"song_id", SongData::AnalyticsIdOf(SongId.Value())},
                                              {"progress", fmt::to_string(WholePercent(Progres.Value()))},
                                              {"scene_id", fmt::format("resurgence_{}", kResultVisits.Number())},
                                              {"stars", fmt::to_string(Stars())}});
}

// Kept on purpose: once for each run, marked in its context, rather than by each model: a result that opens again for
// the same run (the revive's give-up racing the song's end) would pay twice. The stars and the score are stored here
// too, not when the overlay is shown: the next song's card is made with the model and shows the stars just won when it
// offers this song.
void Window_OverVM::PayOut() {
  if (context->Contains(kPaidOut)) return;
  context->Set(kPaidOut, true);
  // All in one frame, as the store writes a frame's changes together: a crash keeps the whole result or none of it.
  UserManager& user = *UserManager::Ins();
  user.AddCoins(CurrencyNumber.Value());
  user.SetStar(SongId.Value(), Stars());
  user.SetScore(SongId.Value(), score.Value());
  user.FirstPlaySong.SetValue(false);
}

Task<> Window_OverVM::Restart(int songId) {
  if (SongManager::CheckSongDownloadState(songId) != DownloadState::Downloaded) {
    const Task<bool> covered = CoverRunStart(songId, SongManager::DownloadSong(songId));
    const bool isHere = co_await covered;
    isHere ? EnterSong(songId) : GoToMenu();
    co_return;
  }
  UIManager::Ins().OpenAsync<Window_Await>(std::make_shared<Window_AwaitVM>(kRestartCoverSeconds, songId, nullptr, ""));
  EnterSong(songId);
}

// Kept on purpose: no card is offered for a next song that has left the catalogue since the run began: its card would
// show nothing, and its start would fail.
std::shared_ptr<Item_SoundVM> Window_OverVM::GetSoundVM() {
  const int songId = Run()->NextSongId();
  if (!SongData::GetById(songId)) return nullptr;
  const auto start = [weakResult = WeakFrom(this), songId](const auto& /*download*/) {
    if (const auto result = weakResult.lock(); result && result->TakeWayOut()) result->Restart(songId);
  };
  return std::make_shared<Item_SoundVM>(songId, start, nullptr, nullptr);
}

void Window_OverVM::Continue() {
  if (!TakeWayOut()) return;
  const std::vector<int> candidates = NextSongCandidates();
  // Kept on purpose: a catalogue emptied while the run was played has nothing to pick from: the menu opens instead.
  if (candidates.empty()) return GoToMenu();
  const int songId = IEnumerableExtension::GetRandomItem(candidates);
  kResultVisits.LogEvent("click_Settlement_next", songId);
  Restart(songId);
}

void Window_OverVM::OnAgain() {
  if (!TakeWayOut()) return;
  kResultVisits.LogEvent("click_Settlement_replay", SongId.Value());
  Restart(SongId.Value());
}

void Window_OverVM::OnBack() {
  if (!TakeWayOut()) return;
  // The reports that are built on this event expect the song under the name of the replay event.
  AnalyzeMgr::LogEvent("click_Settlement_home", {{"click_Settlement_replay", fmt::to_string(SongId.Value())},
                                                 {"scene_id", kResultVisits.SceneId()}});
  GoToMenu();
}

}  // namespace pulselane
