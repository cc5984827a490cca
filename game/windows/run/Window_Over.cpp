#include "game/windows/run/Window_Over.h"

#include <array>

#include "engine/host/Waits.h"
#include "engine/tween/Tween.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/asynchronous/Await.h"
#include "framework/core/AudioManager.h"
#include "framework/services/collections/IEnumerableExtension.h"
#include "game/data/UserManager.h"
#include "game/data/songs/SongManager.h"
#include "game/play/run/GameCtrl.h"
#include "game/startup/RunDomains.h"
#include "game/windows/Visits.h"
#include "game/windows/Window_Await.h"
#include "game/windows/menu/Item_Sound.h"
#include "game/windows/menu/Item_SoundVM.h"

namespace pulselane {
namespace {

constexpr Visits<Window_OverVM> kResultVisits{"over"};
/// The entry that marks a run's context once its coins have been paid.
constexpr char kPaidOut[] = "PaidOut";
/// The share of the song that earns each star.
constexpr std::array kStarShares{0.3, 0.7, 1.0};
constexpr float kStarFillSeconds = 0.5f;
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

void EnterSong(int songId) {
  AnalyzeMgr::LogEvent("gt_btn_play", {{"position", "result_song"}});
  kResultVisits.LogEvent("show_Ingame", songId);
  GameDomain::Play(songId);
}

Task<> DownloadAndEnter(int songId) {
  const auto download = SongManager::DownloadSong(songId);
  const auto hasLeft = std::make_shared<bool>(false);
  UIManager::Ins().OpenAsync<Window_Await>(
      std::make_shared<Window_AwaitVM>([hasLeft] { return *hasLeft && !GameDomain::IsBuilding(); }, songId, ""));

  WaitUntil downloadIsOver([download] { return download->IsDone(); });
  co_await downloadIsOver;
  *hasLeft = true;
  download->Exception() ? GoToMenu() : EnterSong(songId);
}

void Restart(int songId) {
  if (SongManager::CheckSongDownloadState(songId) != DownloadState::Downloaded) {
    DownloadAndEnter(songId);
    return;
  }
  UIManager::Ins().OpenAsync<Window_Await>(std::make_shared<Window_AwaitVM>(kRestartCoverSeconds, songId, nullptr, ""));
  EnterSong(songId);
}

void LogSettlement(const Window_OverVM& result) {
  AnalyzeMgr::LogEvent("show_settlementwnd", {{"song_id", SongData::AnalyticsIdOf(result.SongId)},
                                              {"progress", fmt::to_string(WholePercent(result.Progress.Value()))},
                                              {"scene_id", fmt::format("resurgence_{}", kResultVisits.Number())},
                                              {"stars", fmt::to_string(result.Stars())}});
}

}  // namespace

// The song is the run's own record: a refresh may have taken it out of the catalogue while it was played.
Window_OverVM::Window_OverVM(int musicId)
    : Progress(Clamp01(Run()->CurrentSoundTime.Value() / Run()->TotalSoundTime.Value())),
      Name(Run()->Song().SongName),
      Score(Run()->Score.Value()),
      Percent(fmt::format("{}%", WholePercent(Progress.Value()))),
      CurrencyNumber(GetMusicCurrency()),
      SongId(musicId) {
  PayOut();
  kResultVisits.Count();
}

int Window_OverVM::GetMusicCurrency() const {
  return static_cast<int>(Progress.Value() * CoinsForWholeSong(Run()->Song().Difficulty));
}

int Window_OverVM::Stars() const {
  return static_cast<int>(std::ranges::count_if(kStarShares, [&](double share) { return Progress.Value() >= share; }));
}

void Window_OverVM::PayOut() {
  if (Context().Contains(kPaidOut)) return;
  Context().Set(kPaidOut, true);
  UserManager& user = *UserManager::Ins();
  user.MusicCurrency.SetValue(user.MusicCurrency.Value() + CurrencyNumber.Value());
  user.FirstPlaySong.SetValue(false);
}

std::shared_ptr<Item_SoundVM> Window_OverVM::GetSoundVM() {
  const int songId = Run()->NextSongId();
  if (!SongData::GetById(songId)) return nullptr;
  const auto start = [weakResult = WeakFrom(this), songId](const auto& /*download*/) {
    if (const auto result = weakResult.lock(); result && result->TakeWayOut()) Restart(songId);
  };
  return std::make_shared<Item_SoundVM>(songId, start, nullptr, nullptr);
}

void Window_OverVM::Continue() {
  if (!TakeWayOut()) return;
  const std::vector<int> candidates = NextSongCandidates();
  if (candidates.empty()) return GoToMenu();
  const int songId = IEnumerableExtension::GetRandomItem(candidates);
  kResultVisits.LogEvent("click_Settlement_next", songId);
  Restart(songId);
}

void Window_OverVM::OnAgain() {
  if (!TakeWayOut()) return;
  kResultVisits.LogEvent("click_Settlement_replay", SongId);
  Restart(SongId);
}

void Window_OverVM::OnBack() {
  if (!TakeWayOut()) return;
  // The reports that are built on this event expect the song under the name of the replay event.
  AnalyzeMgr::LogEvent("click_Settlement_home",
                       {{"click_Settlement_replay", fmt::to_string(SongId)}, {"scene_id", kResultVisits.SceneId()}});
  GoToMenu();
}

void Window_Over::Describe(TypeBuilder<Window_Over>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("Window_Over"))
      .Field("Name", &Window_Over::Name, TransformPath("Bg/TopNode/Name"))
      .Field("MusicGrade", &Window_Over::MusicGrade, TransformPath("Bg/TopNode/MusicGrade"))
      .Field("Star_1", &Window_Over::Star_1, TransformPath("Bg/TopNode/StarGrade/bright/Star_1"))
      .Field("Star_2", &Window_Over::Star_2, TransformPath("Bg/TopNode/StarGrade/bright/Star_2"))
      .Field("Star_3", &Window_Over::Star_3, TransformPath("Bg/TopNode/StarGrade/bright/Star_3"))
      .Field("ScoreText", &Window_Over::ScoreText, TransformPath("Bg/TopNode/StarGrade/ScoreText"))
      .Field("Progress", &Window_Over::Progress, TransformPath("Bg/TopNode/StarGrade/ProgressBar/Progress"))
      .Field("ProgressText", &Window_Over::ProgressText, TransformPath("Bg/TopNode/StarGrade/ProgressBar/ProgressText"))
      .Field("MusicCurrency", &Window_Over::MusicCurrency,
             TransformPath("Bg/TopNode/OverBg/MusicCurrencyIcon/MusicCurrency"))
      .Field("BackBtn", &Window_Over::BackBtn, TransformPath("Bg/BottomNode/BackBtn"))
      .Field("ContinueBtn", &Window_Over::ContinueBtn, TransformPath("Bg/BottomNode/ContinueBtn"))
      .Field("AgainBtn", &Window_Over::AgainBtn, TransformPath("Bg/BottomNode/AgainBtn"))
      .Field("Item_Sound", &Window_Over::Item_Sound, TransformPath("Bg/BottomNode/Item_Sound"));
}

void Window_Over::ReplaceRunWindows(int songId) {
  CloseRunWindows();
  UIManager::Ins().OpenAsync<Window_Over>(std::make_shared<Window_OverVM>(songId));
}

void Window_Over::OnVmChange() {
  auto& vm = Vm<Window_OverVM>();
  Binding.Bind(Name, vm.Name);
  Binding.Bind(ScoreText, vm.Score);
  Binding.BindData(vm.Progress, [this](float share) { Progress->SetFillAmount(share); });
  Binding.Bind(ProgressText, vm.Percent);
  Binding.Bind(MusicCurrency, vm.CurrencyNumber);
  Binding.BindCommand(BackBtn, [&vm] { vm.OnBack(); });
  Binding.BindCommand(AgainBtn, [&vm] { vm.OnAgain(); });
  Binding.BindCommand(ContinueBtn, [&vm] { vm.Continue(); });
}

void Window_Over::OfferNextSong(std::shared_ptr<Item_SoundVM> song) {
  Item_Sound->GetSceneObject()->SetActive(song != nullptr);
  if (!song) return;
  const auto item = std::make_shared<pulselane::Item_Sound>();
  item->SetGameObject(Item_Sound->GetSceneObject());
  item->SetVm(std::move(song));
  item->Show();
}

void Window_Over::OnShow() {
  auto& vm = Vm<Window_OverVM>();
  FillStars(vm.Stars());
  LogSettlement(vm);
  UserManager::Ins()->SetStar(vm.SongId, vm.Stars());
  UserManager::Ins()->SetScore(vm.SongId, vm.Score.Value());
  // Last, as the offer may be this very song, whose card must show the stars just won.
  OfferNextSong(vm.GetSoundVM());
}

void Window_Over::FillStars(int count) {
  const std::array stars{Star_1, Star_2, Star_3};
  const Tween sequence = Tween::Sequence().OnStepComplete([] { AudioManager::Ins()->PlaySingleSound("star"); });
  for (int star = 0; star < count; ++star) sequence.Append(Tween::Fill(stars[star], 1, kStarFillSeconds));
}

void Window_Over::OnHide() {
  for (const auto& star : {Star_1, Star_2, Star_3}) star->SetFillAmount(0);
}

}  // namespace pulselane
