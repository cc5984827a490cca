#include "game/windows/menu/Window_MainVM.h"

#include <algorithm>
#include <vector>

#include "framework/core/GameLoop.h"
#include "framework/services/collections/IEnumerableExtension.h"
#include "game/windows/RunStart.h"
#include "game/windows/Visits.h"

namespace pulselane {
namespace {

constexpr Visits<Window_MainVM> kMenuVisits{"main"};

bool IsOnTab(const Item_SoundVM& item, SoundType tab) {
  switch (tab) {
    case SoundType::HotMusic: return item.SongData->Property == SoundProperty::Hot;
    case SoundType::CollectMusic: return item.IsCollected();
    case SoundType::AllMusic: break;
  }
  return true;
}

}  // namespace

std::shared_ptr<Window_MainVM> Window_MainVM::Create() {
  const auto model = std::make_shared<Window_MainVM>();
  model->Init();
  return model;
}

void Window_MainVM::Init() {
  kMenuVisits.Count();
  preview_ = std::make_shared<SongPreview>(WhileOpen(&Window_MainVM::RandomPlaySong),
                                           WhileOpen(&Window_MainVM::OnPreviewFailed));
  RefreshSoundList();
  RefreshSound(SoundType::AllMusic);
  RandomPlaySong();
  songChanged_ = SongData::DataChangedById().Add([this](int songId) { RefreshItemSound(songId); });
  applicationPaused_ = GameLoop::Ins()->OnApplicationPauseEvent.Add([this](bool paused) { OnPause(paused); });
}

void Window_MainVM::OnViewDestroy() {
  closed_ = true;
  preview_->Release();
  songChanged_.Reset();
  applicationPaused_.Reset();
}

void Window_MainVM::RefreshSound(SoundType type) {
  for (const auto& item : SoundVms) item->SetActive(IsOnTab(*item, type));
}

void Window_MainVM::RefreshSoundList() {
  for (const auto& [songId, song] : SongData::Data()) RefreshItemSound(songId);
}

void Window_MainVM::RefreshItemSound(int songId) {
  // Kept on purpose: a cover may arrive for a song that a newer list has dropped.
  if (!SongData::GetById(songId)) return;
  if (const auto known = songId2Vm_.find(songId); known != songId2Vm_.end()) return known->second->RefreshData(songId);

  const auto item =
      std::make_shared<Item_SoundVM>(songId, std::bind_front(WhileOpen(&Window_MainVM::OnItemClickStart), songId),
                                     WhileOpen(&Window_MainVM::PlaySong), [preview = preview_] { preview->Pause(); });
  songId2Vm_.emplace(songId, item);
  SoundVms.Add(item);
}

Task<> Window_MainVM::OnItemClickStart(int songId, Item_SoundVM::DownloadResult download) {
  // Kept on purpose: a second start while one is under way is ignored. The overlay stops further taps, but only once it
  // has loaded.
  if (std::exchange(starting_, true)) co_return;
  const Task<bool> covered = CoverRunStart(songId, std::move(download));
  const bool isHere = co_await covered;
  starting_ = false;
  if (isHere && !closed_) StartRun(songId, "main_song", kMenuVisits.SceneId());
}

void Window_MainVM::PlaySong(const std::string& clipPath) {
  PauseAllSongs();
  preview_->Play(clipPath);
}

// Kept on purpose: the pick plays at once, not through its card's play button, which would overrule a preview that the
// player has asked for and that is still downloading.
void Window_MainVM::RandomPlaySong() {
  std::vector<std::shared_ptr<Item_SoundVM>> downloaded;
  for (const auto& item : SoundVms) {
    if (SongManager::CheckSongDownloadState(item->SongId) == DownloadState::Downloaded) downloaded.push_back(item);
  }
  if (!downloaded.empty()) IEnumerableExtension::GetRandomItem(downloaded)->PlaySong();
}

void Window_MainVM::PauseAllSongs() {
  for (const auto& item : SoundVms) item->OnPauseClick();
}

// Kept on purpose: a song file that cannot be played is set aside, so that the next start downloads it again.
void Window_MainVM::OnPreviewFailed() {
  const auto item = std::ranges::find_if(SoundVms, [](const auto& each) { return each->IsPlayingSong.Value(); });
  if (item == SoundVms.end()) return;
  const auto song = (*item)->SongData;
  PauseAllSongs();
  SongManager::DiscardDamagedFile(song->SongLocalPath(), song->SongPath);
}

void Window_MainVM::OnPause(bool paused) {
  if (std::exchange(inBackground_, paused) == paused) return;
  paused ? preview_->Suspend() : preview_->Unsuspend();
}

}  // namespace pulselane
