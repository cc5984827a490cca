/*
 * Keeps one audio player in step with whether playing is wanted, how many suspensions are open and
 * how far the clip has got. Requests change these and UpdatePlayer acts on them; a finished load
 * calls it again to catch up.
 */
#include "game/windows/menu/SongPreview.h"

#include "framework/asynchronous/Await.h"
#include "game/play/audio/AudioPlayer.h"

namespace pulselane {

SongPreview::SongPreview(std::function<void()> onFinish, std::function<void()> onFailure)
    : onFailure_(std::move(onFailure)) {
  player_ = std::make_shared<AudioPlayer>([this, onFinish = std::move(onFinish)] {
    // Ready rather than None lets the same clip replay without a load. Both fields are set before
    // the callback, as it may call Play.
    clip_ = Clip::Ready;
    wanted_ = false;
    onFinish();
  });
}

SongPreview::~SongPreview() { Release(); }

void SongPreview::Play(const std::string& clipPath) {
  if (player_->IsReleased()) return;
  wanted_ = true;
  if (clip_ == Clip::None || clipPath != player_->ClipPath()) {
    Load(clipPath);
  } else {
    UpdatePlayer();
  }
}

void SongPreview::Pause() {
  wanted_ = false;
  UpdatePlayer();
}

void SongPreview::Suspend() {
  ++suspensions_;
  UpdatePlayer();
}

void SongPreview::Unsuspend() {
  --suspensions_;
  UpdatePlayer();
}

void SongPreview::Release() { player_->Release(); }

Task<> SongPreview::Load(std::string clipPath) {
  const int load = ++latestLoad_;
  clip_ = Clip::Loading;
  player_->Stop();
  const Task<> loading = player_->ResetClip(clipPath, AudioType::Mpeg);
  co_await loading;
  // If a second load starts during the first, latestLoad_ is 2, and the first, holding 1, leaves
  // the state alone.
  if (load != latestLoad_ || player_->IsReleased()) co_return;

  clip_ = player_->LoadedPath() == clipPath ? Clip::Ready : Clip::None;
  if (clip_ == Clip::None) onFailure_();
  UpdatePlayer();
}

void SongPreview::UpdatePlayer() {
  const bool audible = wanted_ && suspensions_ == 0;
  if (clip_ == Clip::Started) {
    audible ? player_->Resume() : player_->Pause();
  } else if (clip_ == Clip::Ready && audible) {
    clip_ = Clip::Started;
    player_->Play();
  }
}

}  // namespace pulselane
