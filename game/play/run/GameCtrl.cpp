#include "game/play/run/GameCtrl.h"

#include <algorithm>
#include <array>
#include <vector>

#include <fmt/format.h>

#include "base/reflection/TypeBuilder.h"
#include "engine/host/Application.h"
#include "framework/core/DomainManager.h"
#include "framework/core/FApplication.h"
#include "framework/execution/Executors.h"
#include "framework/services/collections/IEnumerableExtension.h"
#include "framework/services/log/Log.h"
#include "game/data/FailureToast.h"
#include "game/data/UserManager.h"
#include "game/data/songs/SongManager.h"
#include "game/play/audio/AudioPlayer.h"
#include "game/play/chart/TrackModel.h"
#include "game/play/lanes/TrackContentFactory.h"
#include "game/play/player/PlayerFactory.h"
#include "game/play/player/PlayerModel.h"
#include "game/play/scenery/MapFactory.h"
#include "game/startup/DomainEnum.h"

namespace pulselane {
namespace {

/// How far a chart's last note may lie beyond the end of its song's sound, in ms: a little, as a chart written by hand
/// may round up; more is a song that has lost its end.
constexpr int kMostChartOverrun = 1000;

/// A locked song if there is one, else one that was played but still has stars to win, else any.
int RandomSong() {
  constexpr int kMostStarsToRetry = 2;
  std::vector<int> locked, improvable, all;
  for (const auto& [id, song] : SongData::Data()) {
    const std::optional<int> stars = UserManager::Ins()->StarDic.TryGetValue(id);
    if (song->Lock) locked.push_back(id);
    if (stars && *stars <= kMostStarsToRetry) improvable.push_back(id);
    all.push_back(id);
  }
  for (const auto* songs : {&locked, &improvable, &all}) {
    if (!songs->empty()) return IEnumerableExtension::GetRandomItem(*songs);
  }
  // Kept on purpose: a catalogue emptied by a refresh during the build has nothing to draw from: 0 names no song, so
  // nothing is fetched and the result offers no card.
  return 0;
}

template <class T>
void DisposeOnce(Handle<T>& piece) {
  if (const Handle<T> last = std::exchange(piece, nullptr)) last->Dispose();
}

}  // namespace

void GameCtrl::Describe(TypeBuilder<GameCtrl>& type) {
  type.Method("OnGameEnd", &GameCtrl::OnGameEnd, SubscriberAttribute(GameContext::kGameEnd))
      .Method("PlayerDead", &GameCtrl::PlayerDead, SubscriberAttribute(GameContext::kPlayerDead));
}

void GameCtrl::OnGameEnd(bool /*finish*/) { Pause(); }

void GameCtrl::PlayerDead() { Pause(); }

Task<> GameCtrl::Play(EnterGameConfig enterGameConfig) {
  RequireNotDisposed();
  context_ = GameContext::Require();
  context_.lock()->Message().Register(*this);
  enterGameConfig_ = std::move(enterGameConfig);
  UserManager::Ins()->LastSongId.SetValue(SongId());

  // Kept on purpose: decoding the song takes longer than all the rest, so it begins first and the rest is built
  // meanwhile: awaited in its turn, after the models, it would add its whole length to the wait for the start hint. A
  // build that fails before it ends leaves the sounds to finish loading, and their own errors are logged too.
  const Task<> sounds = LoadSound(enterGameConfig_.Song().SongLocalPathWithPrefix());
  co_await CreateViews();
  CreateModels();
  co_await sounds;
  RequireNotDisposed();
  MeasureSong();

  CreateCounters();
  built_ = true;
  // Until the tap on the start hint, as while paused, no one watches the frames, and the heap may be trimmed.
  unwatched_ = Application::Get().LeaveFramesUnwatched();
  nextSongId_ = RandomSong();
  SongManager::DownloadSong(nextSongId_);
}

Task<> GameCtrl::CreateViews() {
  map_ = co_await MapFactory::Create(enterGameConfig_.SceneId);
  RequireNotDisposed();
  trackContent_ = co_await TrackContentFactory::CreateView(enterGameConfig_.TrackId());
  RequireNotDisposed();
  playerView_ = co_await PlayerFactory::CreateView(enterGameConfig_.PlayerId, trackContent_);
  RequireNotDisposed();
}

void GameCtrl::CreateModels() {
  const std::shared_ptr<GameContext> context(context_);
  playerModel_ = PlayerFactory::CreateModel(playerView_, SongId());
  context->Set(playerModel_);
  trackModel_ = TrackContentFactory::CreateModel(Song(), playerModel_, trackContent_);
  context->Set(trackModel_);
  trackContent_->Init(trackModel_, enterGameConfig_.NoteId());
}

Task<> GameCtrl::LoadSound(std::string path) {
  bgAudioPlayer_ = std::make_shared<AudioPlayer>();
  hitAudioPlayer = std::make_shared<AudioPlayer>();
  const Task<> song = bgAudioPlayer_->ResetClip(std::move(path), AudioType::Mpeg);
  const Task<> hit = hitAudioPlayer->ResetClip(FApplication::streamingAssetsPath() + "/hit.wav", AudioType::Wav);
  co_await song;
  co_await hit;
}

void GameCtrl::MeasureSong() {
  if (!bgAudioPlayer_->HasClip()) SongManager::DiscardDamagedFile(Song().SongLocalPath(), Song().SongPath);
  for (const auto& player : {bgAudioPlayer_, hitAudioPlayer}) {
    if (!player->HasClip()) throw IoError(fmt::format("The sound \"{}\" could not be loaded.", player->ClipPath()));
  }
  // Kept on purpose: a song whose sound ends well before its chart does is damaged (a download cut at a frame, a file
  // without its header, leaves nothing else to show it), and is set aside as one that cannot be loaded is, rather than
  // run short with a full result.
  int chartEnd = 0;
  for (const SoundNoteConfig& note : trackModel_->Notes()) chartEnd = std::max({chartEnd, note.Time, note.Endtime});
  if (bgAudioPlayer_->Duration() + kMostChartOverrun < chartEnd) {
    SongManager::DiscardDamagedFile(Song().SongLocalPath(), Song().SongPath);
    throw IoError(fmt::format("The sound \"{}\" ends after {:.1f} s, before its chart's last note at {:.1f} s.",
                              bgAudioPlayer_->ClipPath(), bgAudioPlayer_->Duration() / 1000.0, chartEnd / 1000.0));
  }
  TotalSoundTime.SetValue(static_cast<float>(bgAudioPlayer_->Duration()));
}

void GameCtrl::CreateCounters() {
  const auto setScore = [this](int score) { Score.SetValue(score); };
  const auto setEnergy = [this](int energy) { Energy.SetValue(energy); };
  // The score counter subscribes first, so the hit that fills the energy bar still scores at the plain rate.
  scoreCounter_.emplace(ContinuousHitCount, setScore, GameState);
  energyCounter_.emplace(ContinuousHitCount, enterGameConfig_.Song().Difficulty, setEnergy, GameState);
}

void GameCtrl::RequireNotDisposed() {
  if (!disposed_) return;
  Dispose();
  throw OperationCanceledError("The run was left while it was being built.");
}

void GameCtrl::RunGame() {
  if (!built_ || clock_ || ended_ || disposed_) return;
  GameState.SetValue(GameState::NormalTime);
  unwatched_.reset();
  bgAudioPlayer_->Play();
  clock_.emplace(UserManager::Ins()->SongAdjustTime.Value());
  CurrentSoundTime.SetValue(clock_->Time());
  StartLoop();
}

void GameCtrl::Pause() {
  if (IsPaused()) return;
  pausePreState_ = GameState.Value();
  GameState.SetValue(GameState::Pause);
  if (!ended_ && !unwatched_) unwatched_ = Application::Get().LeaveFramesUnwatched();
  if (bgAudioPlayer_) bgAudioPlayer_->Pause();
  // Kept on purpose: a hit sound that waits for its note's beat holds with the song.
  if (hitAudioPlayer) hitAudioPlayer->Pause();
  if (clock_) clock_->Pause();
  StopLoop();
}

void GameCtrl::UnPause() {
  if (!IsPaused() || ended_ || disposed_) return;
  GameState.SetValue(pausePreState_);
  if (!clock_) return;
  unwatched_.reset();
  bgAudioPlayer_->Resume();
  hitAudioPlayer->Resume();
  clock_->Resume();
  StartLoop();
}

void GameCtrl::GameEnd(bool finish) {
  ended_ = true;
  GameState.SetValue(GameState::End);
  StopLoop();
  if (bgAudioPlayer_) bgAudioPlayer_->Stop();
  if (const auto context = context_.lock()) context->Message().Post(GameContext::kGameEnd, finish);
}

void GameCtrl::Dispose() {
  unwatched_.reset();
  disposed_ = true;
  StopLoop();
  DisposeOnce(map_);
  DisposeOnce(trackContent_);
  DisposeOnce(playerView_);
  if (bgAudioPlayer_) bgAudioPlayer_->Release();
  if (hitAudioPlayer) hitAudioPlayer->Release();
}

void GameCtrl::BreakOff() {
  // Kept on purpose: a song that breaks off as it plays ends the run as one that cannot be loaded ends its build. The
  // file is set aside, to be downloaded again; the run ends unfinished, so that no result is shown and nothing is
  // earned; and the menu shows the toast. Played on in silence, it would end with a full result.
  Log::Error("Song", SongId(), "cannot be played further: its sound broke off.");
  SongManager::DiscardDamagedFile(Song().SongLocalPath(), Song().SongPath);
  GameEnd(false);
  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
  FailureToast::Show("run_failed", 56);
}

void GameCtrl::PlayHitSound() {
  if (hitAudioPlayer) hitAudioPlayer->Play();
}

int GameCtrl::AudioTime() const { return bgAudioPlayer_ ? bgAudioPlayer_->Time() : 0; }

void GameCtrl::StartLoop() {
  loop_ = Executors::RunOnCoroutineReturn(Loop());
  // Kept on purpose: the first step has run before there was a handle to stop it by, and a death in it has paused the
  // run: left running, the loop would go on stepping a paused run.
  if (IsPaused() || disposed_) StopLoop();
}

void GameCtrl::StopLoop() {
  if (loop_) Executors::StopCoroutine(std::exchange(loop_, nullptr));
}

Routine GameCtrl::Loop() {
  while (CurrentSoundTime.Value() < TotalSoundTime.Value()) {
    Step();
    if (ended_) co_return;
    co_yield NextFrame;
  }
  GameEnd(true);
}

void GameCtrl::Step() {
  if (bgAudioPlayer_->IsDamaged()) return BreakOff();
  const float deltaTime = clock_->Step(AudioTime());
  CurrentSoundTime.SetValue(clock_->Time());
  // The character moves before the notes are judged, so a drag counts in the frame in which it is made.
  const std::array<IGameLoop*, 4> gameLoop{&*trackContent_, &*playerView_, trackModel_.get(), playerModel_.get()};
  for (IGameLoop* piece : gameLoop) piece->GameUpdate(deltaTime);
}

}  // namespace pulselane
