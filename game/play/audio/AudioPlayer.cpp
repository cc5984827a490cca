/*
 * Fetches a clip by its address, plays it through a back end chosen at construction, and times the
 * finish callback itself rather than hearing of the end from the sound. ResetClip awaits the
 * download and hands the clip to SetClip, which for a streamed clip also subscribes a step at the
 * end of each frame that tells the stream how far playback has got. Pause, Resume and Stop act on
 * the newest finish timer, while Release cancels them all. Once released_ is set, the playback
 * controls do nothing and a load still under way installs no clip.
 */
#include "game/play/audio/AudioPlayer.h"

#include <filesystem>

#include "base/files/Files.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WaveStream.h"
#include "engine/host/Application.h"
#include "engine/net/WebRequest.h"
#include "framework/asynchronous/Await.h"
#include "framework/core/FApplication.h"
#include "framework/execution/Timer.h"
#include "framework/services/log/Log.h"
#include "game/play/audio/AudioSources.h"

namespace pulselane {
namespace {

/// Keeps the whole file, from which a long MP3 is streamed.
class ClipDownloadHandler final : public BufferDownloadHandler {
 public:
  explicit ClipDownloadHandler(AudioType audioType) : BufferDownloadHandler(kMaxReadSize), audioType_(audioType) {}

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

  void CompleteContent(const std::string& url) override {
    const std::string data = TakeData();
    clip_ = audioType_ == AudioType::Mpeg ? AudioClip::Open(data) : AudioClip::Decode(AsBytes(data));
    clip_->SetName(std::filesystem::path(url).stem());
  }

 private:
  AudioType audioType_;
  std::shared_ptr<AudioClip> clip_;
};

std::unique_ptr<IAudioSource> ChooseBackEnd(bool forceUseNative) {
  // Whichever is chosen, this opens the sound output, so that the first sound does not wait for it.
  LowLatencyAudio::Get().Initialize();
  if (forceUseNative && FApplication::IsMobile()) return std::make_unique<NativeAudioSource>();
  return std::make_unique<EngineAudioSource>();
}

}  // namespace

Task<std::shared_ptr<AudioPlayer>> AudioPlayer::Create(std::string clipPath, bool loop, AudioType audioType,
                                                       std::function<void()> onFinish, bool forceUseNative) {
  const auto player = std::make_shared<AudioPlayer>(std::move(onFinish), loop, forceUseNative);
  if (clipPath.empty()) co_return player;
  const Task<> loading = player->ResetClip(clipPath, audioType);
  co_await loading;
  co_return player;
}

AudioPlayer::AudioPlayer(std::function<void()> onFinish, bool loop, bool forceUseNative)
    : audioSource_(ChooseBackEnd(forceUseNative)), onFinish_(std::move(onFinish)) {
  audioSource_->SetLoop(loop);
}

AudioPlayer::~AudioPlayer() { Release(); }

Task<> AudioPlayer::ResetClip(std::string clipPath, AudioType audioType) {
  clipPath_ = std::move(clipPath);
  // Each load remembers its own number. If a second load starts before the first ends, the first
  // holds 1 while latestLoad_ is 2, so the first clip is dropped when it arrives late.
  const int load = ++latestLoad_;
  const auto handler = std::make_shared<ClipDownloadHandler>(audioType);
  const auto request = WebRequest::Get(clipPath_, handler);
  co_await request;
  if (request->Failed()) {
    Log::Error(request->ErrorMessage());
  } else if (!released_ && load == latestLoad_) {
    SetClip(handler->Clip());
    // No later load has begun at this point, so clipPath_ is still the address of the clip just
    // set.
    loadedPath_ = clipPath_;
  }
}

void AudioPlayer::SetClip(const std::shared_ptr<AudioClip>& clip) {
  if (stream_) stream_->Close();
  audioSource_->SetClip(clip);
  stream_ = clip->Stream();
  // The assignment replaces the previous clip's subscription, and a clip without a stream leaves
  // an empty one. FollowStream relies on this, as it uses stream_ without a check.
  following_ =
      stream_ ? Application::Get().Subscribe(FramePhase::EndOfFrame, [this] { FollowStream(); }) : Subscription();
}

void AudioPlayer::FollowStream() {
  // The back end counts in milliseconds and the stream in seconds: 1500 becomes 1.5.
  stream_->Follow(audioSource_->Time() / 1000.0);
  if (stream_->IsDamaged() && !damageReported_) {
    // This step runs every frame, so without the flag the same damage would be logged over and
    // over.
    damageReported_ = true;
    Log::Error("The sound", loadedPath_, "is damaged part of the way through.");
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

// A clip of 2500 ms arms a timer of 2.5 s. Timers that are done are dropped first, so that
// repeated plays do not pile up; those still running stay, so overlapping plays each get their
// callback.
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
  // The destructor calls this too, so a second call after an explicit release must do nothing.
  if (std::exchange(released_, true)) return;
  // All of them: an earlier Play's would still run the callback of an owner that releases its player as it goes.
  for (const auto& timer : finishTimers_) timer->Cancel();
  // The frame step captures this and reads both the stream and the back end, so it goes before
  // they are closed and released.
  following_ = Subscription();
  if (stream_) stream_->Close();
  audioSource_->Release();
}

bool AudioPlayer::IsDecoding() const { return stream_ && stream_->IsDecoding(); }

bool AudioPlayer::IsDamaged() const { return stream_ && stream_->IsDamaged(); }

// Not guarded by released_, because a back end still answers Time and Duration after its Release.
int AudioPlayer::Time() const { return audioSource_->Time(); }

int AudioPlayer::Duration() const { return audioSource_->Duration(); }

void AudioPlayer::GetSpectrumData(std::span<float> data, SpectrumWindow window) const {
  audioSource_->GetSpectrumData(data, 0, window);
}

// Null until a play with a callback has armed the first timer.
std::shared_ptr<Timer> AudioPlayer::LatestTimer() const {
  return finishTimers_.empty() ? nullptr : finishTimers_.back();
}

}  // namespace pulselane
