#include "game/windows/menu/Item_SoundVM.h"

#include "base/Global.h"
#include "framework/asynchronous/Await.h"
#include "game/data/UserManager.h"

namespace pulselane {
namespace {

/// Counts the presses of every card's play and start buttons, so that a preview which had to wait for its download
/// can tell that the player has moved on.
struct Requests {
  int Latest = 0;
};

int& LatestRequest() { return Global<Requests>::Get().Latest; }

}  // namespace

Item_SoundVM::Item_SoundVM(int songId, StartCallback onStartClick, PlayCallback onPlay, std::function<void()> onPause)
    : onStartClick_(std::move(onStartClick)), onPlay_(std::move(onPlay)) {
  CanPlaySong = static_cast<bool>(onPlay_);
  if (CanPlaySong) onPause_ = std::move(onPause);
  RefreshData(songId);
}

// Kept on purpose: the record is taken before anything changes, so that a song that has left the catalogue leaves the
// card as it was.
void Item_SoundVM::RefreshData(int songId) {
  SongData = SongData::Require(songId);
  SongId = songId;
  SoundName = SongData->SongName;
  AuthorName = SongData->Artist;
  IconPath.SetValue("");  // so that an unchanged path is reported too
  IconPath.SetValue(SongData->CoverLocalPathWithPrefix());
  RefreshDownloadState();
}

Subscription Item_SoundVM::OnShownChange(std::function<void()> listener) {
  return Active.Share()->Changed.Add([listener = std::move(listener)](bool shown) {
    if (shown) listener();
  });
}

void Item_SoundVM::RefreshDownloadState() { DownloadState.SetValue(SongManager::CheckSongDownloadState(SongId)); }

void Item_SoundVM::OnStartClick() {
  if (!UserManager::Ins()->CheckSongUnlock(SongId)) return;
  ++LatestRequest();
  const auto self = SharedFrom(this);  // starting the song closes the window that owns this model
  DownloadResult download = Download();
  PauseSong();
  onStartClick_(std::move(download));
}

Item_SoundVM::DownloadResult Item_SoundVM::Download() {
  const DownloadResult download = SongManager::DownloadSong(SongId);
  RefreshDownloadState();
  download->Callbackable().OnProgressCallback([model = WeakFrom(this)](float progress) {
    if (const auto self = model.lock()) self->DownloadProgress.SetValue(progress);
  });
  download->Callbackable().OnCallback([model = WeakFrom(this)](auto& done) {
    const auto self = model.lock();
    if (!self) return;
    self->RefreshDownloadState();
    // Kept on purpose: a failed download leaves nothing: a bar that stood still where it broke off would say that part
    // of it is here.
    if (done.Exception()) self->DownloadProgress.SetValue(0);
  });
  return download;
}

Task<> Item_SoundVM::OnPlayClick() {
  const int request = ++LatestRequest();
  if (DownloadState.Value() != DownloadState::Downloaded) {
    const DownloadResult download = Download();
    const WaitWhile running = download->WaitForDone();
    co_await running;
    // A failed download has told the player itself.
    if (download->Exception() || request != LatestRequest()) co_return;
  }
  PlaySong();
}

void Item_SoundVM::PlaySong() {
  if (onPlay_) onPlay_(SongData->SongLocalPathWithPrefix());
  IsPlayingSong.SetValue(true);
}

void Item_SoundVM::PauseSong() {
  if (onPause_) onPause_();
  IsPlayingSong.SetValue(false);
}

bool Item_SoundVM::IsCollected() const { return UserManager::Ins()->CollectSongIds.Contains(SongId); }

void Item_SoundVM::CollectSong(bool collect) {
  auto& collected = UserManager::Ins()->CollectSongIds;
  if (!collect) {
    collected.Remove(SongId);
  } else if (!IsCollected()) {
    collected.Add(SongId);
  }
}

}  // namespace pulselane
