#include "game/play/audio/AudioPlayer.h"

#include "base/reflection/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/net/WebRequest.h"
#include "framework/asynchronous/Await.h"
#include "framework/core/FApplication.h"
#include "framework/execution/Timer.h"
#include "framework/services/log/Log.h"
#include "game/play/audio/AudioSources.h"

namespace pulselane {
namespace {

std::unique_ptr<IAudioSource> ChooseBackEnd(bool forceUseNative) {
  // Whichever is chosen, this opens the sound output, so that the first sound does not wait for it.
  LowLatencyAudio::Get().Initialize();
  if (forceUseNative && FApplication::IsMobile()) return std::make_unique<NativeAudioSource>();
  return std::make_unique<EngineAudioSource>();
}

}  // namespace

Task<std::shared_ptr<AudioPlayer>> AudioPlayer::Create(std::string clipPath, Options options) {
  const auto player = std::make_shared<AudioPlayer>(std::move(options));
  if (clipPath.empty()) co_return player;
  const Task<> loading = player->ResetClip(clipPath);
  co_await loading;
  co_return player;
}

AudioPlayer::AudioPlayer() : AudioPlayer(Options()) {}

AudioPlayer::AudioPlayer(Options options)
    : audioSource_(ChooseBackEnd(options.ForceUseNative)), onFinish_(std::move(options.OnFinish)) {
  audioSource_->SetLoop(options.Loop);
}

AudioPlayer::~AudioPlayer() { Release(); }

Task<> AudioPlayer::ResetClip(std::string clipPath) {
  clipPath_ = std::move(clipPath);
  const int load = ++latestLoad_;
  const auto request = WebRequest::Get<AudioClip>(clipPath_);
  co_await request;
  if (request->Failed()) {
    Log::Error(request->ErrorMessage());
  } else if (!released_ && load == latestLoad_) {
    audioSource_->SetClip(request->GetAsset<AudioClip>());
    loadedPath_ = clipPath_;
  }
}

void AudioPlayer::Play() {
  if (released_) return;
  audioSource_->Play();
  ArmFinishTimer();
}

void AudioPlayer::PlayAlong(const AudioPlayer& timeline, int time) {
  if (released_) return;
  audioSource_->PlayAlong(*timeline.audioSource_, time);
  ArmFinishTimer();
}

void AudioPlayer::ArmFinishTimer() {
  if (!onFinish_) return;
  std::erase_if(finishTimers_, [](const auto& timer) { return timer->IsDone(); });
  finishTimers_.push_back(Timer::Register(static_cast<float>(Duration()) / 1000, onFinish_));
}

void AudioPlayer::Pause() {
  if (released_) return;
  audioSource_->Pause();
  Timer::Pause(LatestTimer());
}

void AudioPlayer::Resume() {
  if (released_) return;
  audioSource_->Resume();
  Timer::Resume(LatestTimer());
}

void AudioPlayer::Stop() {
  if (released_) return;
  audioSource_->Stop();
  Timer::Cancel(LatestTimer());
}

void AudioPlayer::Release() {
  if (std::exchange(released_, true)) return;
  for (const auto& timer : finishTimers_) timer->Cancel();
  audioSource_->Release();
}

int AudioPlayer::Time() const { return audioSource_->Time(); }

int AudioPlayer::Duration() const { return audioSource_->Duration(); }

void AudioPlayer::GetSpectrumData(std::span<float> data, SpectrumWindow window) const {
  audioSource_->GetSpectrumData(data, 0, window);
}

std::shared_ptr<Timer> AudioPlayer::LatestTimer() const {
  return finishTimers_.empty() ? nullptr : finishTimers_.back();
}

}  // namespace pulselane
