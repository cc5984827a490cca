#include "game/play/audio/AudioSources.h"

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "framework/execution/Timer.h"

namespace pulselane {
namespace {

/// Kept on purpose: the nanosecond keeps a whole number of milliseconds that a double cannot hold from reading as one
/// less.
int ToMilliseconds(double seconds) { return static_cast<int>((seconds + 1e-9) * 1000); }

double ToSeconds(int milliseconds) { return milliseconds / 1000.0; }

}  // namespace

EngineAudioSource::EngineAudioSource() : source_(SceneObject::Create("AudioSource")->AddComponent<AudioSource>()) {}

void EngineAudioSource::SetClip(std::shared_ptr<AudioClip> clip) { source_->SetClip(std::move(clip)); }

bool EngineAudioSource::Loop() const { return source_->Loop(); }

void EngineAudioSource::SetLoop(bool loop) { source_->SetLoop(loop); }

void EngineAudioSource::Play() { source_->Play(); }

void EngineAudioSource::PlayAlong(const IAudioSource& timeline, int time) {
  const auto* engine = dynamic_cast<const EngineAudioSource*>(&timeline);
  if (!engine || !engine->source_) return Play();
  source_->PlayAlong(*engine->source_, ToSeconds(time));
}

void EngineAudioSource::Pause() { source_->Pause(); }

void EngineAudioSource::Resume() { source_->Resume(); }

void EngineAudioSource::Stop() { source_->Stop(); }

int EngineAudioSource::Time() const { return source_ ? ToMilliseconds(source_->Time()) : 0; }

void EngineAudioSource::SetTime(int time) { source_->SetTime(ToSeconds(time)); }

int EngineAudioSource::Duration() const {
  return source_ && source_->Clip() ? ToMilliseconds(source_->Clip()->Length()) : 0;
}

void EngineAudioSource::GetSpectrumData(std::span<float> samples, int channel, SpectrumWindow window) const {
  source_->GetSpectrumData(samples, channel, window);
}

void EngineAudioSource::Release() {
  // When the application ends, the scene may have gone first.
  if (!source_) return;
  source_->Stop();
  Destroy(source_->GetSceneObject());
}

NativeAudioSource::NativeAudioSource() : source_(LowLatencyAudio::Get().AcquireSource()) {}

NativeAudioSource::~NativeAudioSource() { Timer::Cancel(timer_); }

void NativeAudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  clip_ = std::move(clip);
  loaded_ = LowLatencyAudio::Get().Load(clip_);
}

void NativeAudioSource::Play() {
  // Without a clip there is nothing to play, as on the engine's back end, rather than a timer and a failure.
  if (!clip_) return;
  if (timer_) {
    timer_->Resume();
  } else {
    timer_ = Timer::Register(static_cast<float>(loaded_.Length()), [this] { OnPassEnded(); });
  }
  source_.Play(loaded_);
}

void NativeAudioSource::OnPassEnded() {
  if (!loop_) return;
  timer_.reset();
  source_.SetPlaybackTime(0);
  Play();
}

void NativeAudioSource::Pause() {
  source_.Pause();
  Timer::Pause(timer_);
  pausedAt_ = source_.PlaybackTime();
}

void NativeAudioSource::Resume() {
  // Not paused while it played: see the class.
  if (!timer_ || !timer_->IsPaused()) return;
  // The sources are shared, and the one that was paused may have been handed to another player since.
  loaded_ = LowLatencyAudio::Get().Load(clip_);
  source_ = LowLatencyAudio::Get().AcquireSource();
  source_.Play(loaded_);
  timer_->Resume();
  source_.SetPlaybackTime(pausedAt_);
}

void NativeAudioSource::Stop() {
  if (source_.IsValid()) source_.Stop();
  if (timer_) std::exchange(timer_, nullptr)->Cancel();
}

int NativeAudioSource::Time() const { return ToMilliseconds(source_.PlaybackTime()); }

void NativeAudioSource::SetTime(int time) { source_.SetPlaybackTime(ToSeconds(time)); }

int NativeAudioSource::Duration() const { return ToMilliseconds(loaded_.Length()); }

void NativeAudioSource::GetSpectrumData(std::span<float> /*samples*/, int /*channel*/,
                                        SpectrumWindow /*window*/) const {
  throw NotSupportedError("native audio 不支持获取频谱");
}

void NativeAudioSource::Release() {
  Stop();
  loaded_.Unload();
  clip_.reset();
}

}  // namespace pulselane
