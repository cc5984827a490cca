/*
 * Plays sounds on engine audio sources, creating them as needed and handing each one its clip,
 * loop flag and pitch. A request by name goes through `LoadAndPlay`, which awaits the clip from
 * `res_` and then runs a callback that picks the source and starts it. `OnCreate` has to run
 * first, because it makes `res_` and the two fixed sources, `background_` and `single_`. The
 * sources in `pooled_` and `world_` are added on demand and reused until a clear method removes
 * them. `mute_` is shared by them all: `SetMute` passes it to the existing sources, and
 * `AddSource` to new ones.
 */
#include "framework/core/AudioManager.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "framework/asynchronous/Await.h"
#include "framework/services/assets/Res.h"

namespace pulselane {
namespace {

// The handle is tested first, so an empty one counts as not playing. `Stop` and
// `SetVolumeIfPlaying` rely on this to accept a channel without a source.
bool IsPlaying(const Handle<AudioSource>& source) { return source && source->IsPlaying(); }

/// Spatial blend 0 is flat, 1 positioned with the source's object.
void SetParams(AudioSource& source, std::shared_ptr<AudioClip> clip, bool isLoop, float speed, float spatialBlend) {
  source.SetClip(std::move(clip));
  source.SetLoop(isLoop);
  source.SetPitch(speed);
  source.SetSpatialBlend(spatialBlend);
}

// Replaces whatever the source was playing. The handle is dereferenced unchecked, so callers must
// pass a live source.
void PlayOn(const Handle<AudioSource>& source, std::shared_ptr<AudioClip> clip, bool isLoop, float speed,
            float spatialBlend = 0) {
  source->Stop();
  SetParams(*source, std::move(clip), isLoop, speed, spatialBlend);
  source->Play();
}

void Stop(const Handle<AudioSource>& source) {
  if (IsPlaying(source)) source->Stop();
}

void SetVolumeIfPlaying(const Handle<AudioSource>& source, float volume) {
  if (IsPlaying(source)) source->SetVolume(volume);
}

}  // namespace

bool AudioManager::AudioSourcePlayer::IsPlaying() const { return pulselane::IsPlaying(audioSource_); }

// Compares the clip objects, not their names, and needs a live source.
bool AudioManager::AudioSourcePlayer::IsSameClip(const std::shared_ptr<AudioClip>& clip) const {
  return audioSource_->Clip() == clip;
}

bool AudioManager::AudioSourcePlayer::IsSameClip(std::string_view name) const {
  const auto& clip = audioSource_->Clip();
  // A source without a clip matches no name.
  return clip && clip->Name() == name;
}

void AudioManager::AudioSourcePlayer::SetParams(std::shared_ptr<AudioClip> clip, bool isLoop, float speed) {
  pulselane::SetParams(*audioSource_, std::move(clip), isLoop, speed, 0);
}

// Destroys the whole object, not just the component, as a pooled source has its object to itself.
// Clearing the handle afterwards makes a second call return at once.
void AudioManager::AudioSourcePlayer::Dispose() {
  if (!audioSource_) return;
  audioSource_->SetClip(nullptr);
  Destroy(audioSource_->GetSceneObject());
  audioSource_ = nullptr;
}

void AudioManager::Describe(TypeBuilder<AudioManager>& type) {
  type.Base<Behaviour>()
      .Field("BackgroundPriority", &AudioManager::BackgroundPriority)
      .Field("SinglePriority", &AudioManager::SinglePriority)
      .Field("MultiplePriority", &AudioManager::MultiplePriority)
      .Field("WorldPriority", &AudioManager::WorldPriority)
      .Field("SoundEffectVolume", &AudioManager::SoundEffectVolume)
      .Property("BackgroundVolume", &AudioManager::BackgroundVolume, &AudioManager::SetBackgroundVolume)
      .Property("Mute", &AudioManager::Mute, &AudioManager::SetMute);
}

// The priorities and volumes are read here once, so a later change to `BackgroundPriority` or
// `SinglePriority` does not reach these two sources.
void AudioManager::OnCreate() {
  background_ = CreateAudioSource("BackgroundAudio", BackgroundPriority, backgroundVolume_);
  single_ = CreateAudioSource("SingleAudio", SinglePriority, SoundEffectVolume);
  res_ = Res::Create();
}

void AudioManager::SetBackgroundVolume(float volume) {
  // Stored even when there is no source yet, since `OnCreate` and `UnPauseBackgroundMusic` read it
  // from here.
  backgroundVolume_ = volume;
  if (background_) background_->SetVolume(volume);
}

void AudioManager::SetMute(bool mute) {
  mute_ = mute;
  const auto apply = [mute](const Handle<AudioSource>& source) {
    // The handle may be empty, for example before `OnCreate` or after a world sound's target was
    // destroyed.
    if (source) source->SetMute(mute);
  };
  apply(background_);
  apply(single_);
  for (AudioSourcePlayer& player : pooled_) {
    if (player) player.SetMute(mute);
  }
  std::ranges::for_each(world_, apply);
}

void AudioManager::PlayBackgroundMusic(std::string clipName, bool isLoop, float speed) {
  // The loop flag and speed are copied into the callback, while `background_` is read through
  // `this` only when the clip has arrived.
  LoadAndPlay(std::move(clipName), [=, this](auto clip) { PlayOn(background_, clip, isLoop, speed); });
}

void AudioManager::PauseBackgroundMusic(bool) { SetVolumeIfPlaying(background_, 0); }

void AudioManager::UnPauseBackgroundMusic(bool) { SetVolumeIfPlaying(background_, backgroundVolume_); }

void AudioManager::StopBackgroundMusic() { Stop(background_); }

void AudioManager::PlaySingleSound(std::string clipName, bool isLoop, float speed) {
  LoadAndPlay(std::move(clipName), [=, this](auto clip) { PlayOn(single_, clip, isLoop, speed); });
}

void AudioManager::PauseSingleSound(bool) { SetVolumeIfPlaying(single_, 0); }

void AudioManager::UnPauseSingleSound(bool) { SetVolumeIfPlaying(single_, SoundEffectVolume); }

void AudioManager::StopSingleSound() { Stop(single_); }

void AudioManager::PlayMultipleSound(std::string clipName, bool isLoop, float speed) {
  LoadAndPlay(std::move(clipName), [=, this](auto clip) { PlayMultipleSound(clip, isLoop, speed); });
}

void AudioManager::PlayMultipleSound(std::shared_ptr<AudioClip> clip, bool isLoop, float speed) {
  // The reference points into `pooled_` and holds only until that vector next changes, so it is
  // used at once and not kept.
  AudioSourcePlayer& player = TakeIdlePlayer();
  player.SetParams(std::move(clip), isLoop, speed);
  player.Play();
}

void AudioManager::StopMultipleSound(std::string_view name) {
  for (AudioSourcePlayer& player : pooled_) {
    // `IsPlaying` must come first: it is false for a source that is gone, which `IsSameClip` would
    // dereference. Every match is stopped, and the players stay in the pool for reuse.
    if (player.IsPlaying() && player.IsSameClip(name)) player.Stop();
  }
}

void AudioManager::StopAllMultipleSound() {
  for (AudioSourcePlayer& player : pooled_) {
    if (player.IsPlaying()) player.Stop();
  }
}

void AudioManager::ClearIdleMultipleAudioSource() {
  std::erase_if(pooled_, [](AudioSourcePlayer& player) {
    // A player whose source is gone also counts as idle here; `Dispose` does nothing for it and
    // the entry is erased.
    if (player.IsPlaying()) return false;
    player.Dispose();
    return true;
  });
}

// A target has one source, so a second sound on the same object replaces the first instead of
// overlapping it.
void AudioManager::PlayWorldSound(Handle<SceneObject> attachTarget, std::string clipName, bool isLoop, float speed) {
  LoadAndPlay(std::move(clipName), [=, this](auto clip) {
    // Kept on purpose: a target destroyed during the load has nowhere to play, so the request ends quietly rather
    // than throw.
    if (attachTarget) PlayOn(WorldSourceFor(attachTarget), clip, isLoop, speed, 1);
  });
}

void AudioManager::PauseWorldSound(const Handle<SceneObject>& attachTarget, bool) {
  SetVolumeIfPlaying(FindWorldSource(attachTarget), 0);
}

void AudioManager::UnPauseWorldSound(const Handle<SceneObject>& attachTarget, bool) {
  SetVolumeIfPlaying(FindWorldSource(attachTarget), SoundEffectVolume);
}

void AudioManager::StopAllWorldSound() { std::ranges::for_each(world_, Stop); }

void AudioManager::ClearIdleWorldAudioSource() {
  std::erase_if(world_, [](const Handle<AudioSource>& source) {
    if (IsPlaying(source)) return false;
    // Destroys the audio source itself and not its scene object, which is the caller's target and
    // was not made here.
    Destroy(source);
    return true;
  });
}

// The sources are stopped before their clips are released. `res_` is used unchecked, so `OnCreate`
// must have run.
void AudioManager::Dispose() {
  StopBackgroundMusic();
  StopSingleSound();
  StopAllMultipleSound();
  StopAllWorldSound();
  res_->Release();
}

// Both parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle while it waits. If the await throws, `play` is not called.
Task<> AudioManager::LoadAndPlay(std::string clipName, ClipPlayer play) {
  const auto loading = res_->LoadAssetAsync<AudioClip>(clipName);
  const std::shared_ptr<AudioClip> clip = co_await loading;
  // Kept on purpose: a manager destroyed meanwhile has no sources left to play on.
  if (!IsDestroyed()) play(clip);
}

// The one place where sources are added, so that each starts with the current mute state.
Handle<AudioSource> AudioManager::AddSource(SceneObject& object, int priority, float volume) const {
  const auto source = object.AddComponent<AudioSource>();
  source->SetPriority(priority);
  source->SetVolume(volume);
  source->SetMute(mute_);
  return source;
}

// The new object is parented to the manager's transform, which keeps these sources apart from the
// world sounds on their targets.
Handle<AudioSource> AudioManager::CreateAudioSource(std::string name, int priority, float volume) const {
  return AddSource(*SceneObject::Create(std::move(name), GetTransform()), priority, volume);
}

// Reuses the first player that is not playing and adds one only when all are busy. With two
// players, one of them idle, the idle one is returned; with both playing, a third is made. A
// reused player keeps the priority and volume it already has.
AudioManager::AudioSourcePlayer& AudioManager::TakeIdlePlayer() {
  // Kept on purpose: a player whose object was destroyed by someone else (a scene unload, a cleanup of the children)
  // is dropped, as it can never play again and would be taken as idle.
  std::erase_if(pooled_, [](const AudioSourcePlayer& player) { return !player; });
  const auto idle = std::ranges::find_if(pooled_, [](const auto& player) { return !player.IsPlaying(); });
  if (idle != pooled_.end()) return *idle;
  return pooled_.emplace_back(CreateAudioSource("MultipleAudio", MultiplePriority, SoundEffectVolume));
}

Handle<AudioSource> AudioManager::FindWorldSource(const Handle<SceneObject>& target) const {
  const auto found =
      std::ranges::find_if(world_, [&](const auto& source) { return source && source->GetSceneObject() == target; });
  return found == world_.end() ? nullptr : *found;
}

Handle<AudioSource> AudioManager::WorldSourceFor(const Handle<SceneObject>& target) {
  if (auto attached = FindWorldSource(target)) return attached;
  // Entries left empty by destroyed targets are dropped before a new one is added, so they do not
  // pile up. The target must be alive, as it is dereferenced next.
  std::erase(world_, Handle<AudioSource>());
  return world_.emplace_back(AddSource(*target, WorldPriority, SoundEffectVolume));
}

}  // namespace pulselane
