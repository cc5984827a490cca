#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/Task.h"
#include "engine/audio/AudioSource.h"
#include "framework/core/MonoSingleton.h"

namespace pulselane {

class Res;

/// Plays sounds by name on four kinds of channel: the background music, a single sound that each new one replaces,
/// any number of overlapping sounds, and sounds that come from scene objects. A sound starts once its clip has loaded;
/// of two requests for one channel, the one that loads last wins.
///
/// "Pausing" a channel turns its volume to 0 while the sound goes on. The change is immediate, even if `isGradual`.
/// Kept on purpose: the loop flag, the speed and `isGradual` may be left out, for the usual values.
class AudioManager : public MonoSingleton<AudioManager> {
 public:
  /// One pooled channel: a source on a child object of its own, which plays flat (not positioned).
  class AudioSourcePlayer {
   public:
    explicit AudioSourcePlayer(Handle<AudioSource> audioSource) : audioSource_(std::move(audioSource)) {}

    /// Kept on purpose: false once the source is gone, so that the manager can drop a player whose object was
    /// destroyed elsewhere.
    explicit operator bool() const { return static_cast<bool>(audioSource_); }
    /// False also once the source is gone.
    bool IsPlaying() const;
    int Priority() const { return audioSource_->Priority(); }
    void SetPriority(int priority) { audioSource_->SetPriority(priority); }
    float Volume() const { return audioSource_->Volume(); }
    void SetVolume(float volume) { audioSource_->SetVolume(volume); }
    bool Mute() const { return audioSource_->Mute(); }
    void SetMute(bool mute) { audioSource_->SetMute(mute); }

    bool IsSameClip(const std::shared_ptr<AudioClip>& clip) const;
    /// The name of the clip, exactly.
    bool IsSameClip(std::string_view name) const;
    /// Spatial blend 0: heard the same wherever the listener is.
    void SetParams(std::shared_ptr<AudioClip> clip, bool isLoop, float speed);
    void Play() { audioSource_->Play(); }
    void Stop() { audioSource_->Stop(); }
    /// Destroys the source's object. A source that is already gone is let be.
    void Dispose();

   private:
    Handle<AudioSource> audioSource_;
  };

  static void Describe(TypeBuilder<AudioManager>& type);

  // These apply to the sources that are made, or unpaused, afterwards.
  int BackgroundPriority = 0;
  int SinglePriority = 10;
  int MultiplePriority = 20;
  int WorldPriority = 30;
  float SoundEffectVolume = 1;

  float BackgroundVolume() const { return backgroundVolume_; }
  void SetBackgroundVolume(float volume);
  bool Mute() const { return mute_; }
  void SetMute(bool mute);

  void PlayBackgroundMusic(std::string clipName, bool isLoop = true, float speed = 1);
  void PauseBackgroundMusic(bool isGradual = true);
  void UnPauseBackgroundMusic(bool isGradual = true);
  void StopBackgroundMusic();

  void PlaySingleSound(std::string clipName, bool isLoop = false, float speed = 1);
  void PauseSingleSound(bool isGradual = true);
  void UnPauseSingleSound(bool isGradual = true);
  void StopSingleSound();

  void PlayMultipleSound(std::string clipName, bool isLoop = false, float speed = 1);
  void PlayMultipleSound(std::shared_ptr<AudioClip> clip, bool isLoop = false, float speed = 1);
  void StopMultipleSound(std::string_view name);
  void StopAllMultipleSound();
  void ClearIdleMultipleAudioSource();

  /// Nothing plays when the target is gone by the time the clip has loaded.
  void PlayWorldSound(Handle<SceneObject> attachTarget, std::string clipName, bool isLoop = false, float speed = 1);
  void PauseWorldSound(const Handle<SceneObject>& attachTarget, bool isGradual = true);
  void UnPauseWorldSound(const Handle<SceneObject>& attachTarget, bool isGradual = true);
  void StopAllWorldSound();
  void ClearIdleWorldAudioSource();

  /// Stops every channel and lets go of the loaded clips.
  void Dispose();

 protected:
  void OnCreate() override;

 private:
  using ClipPlayer = std::function<void(std::shared_ptr<AudioClip>)>;

  Task<> LoadAndPlay(std::string clipName, ClipPlayer play);
  Handle<AudioSource> AddSource(SceneObject& object, int priority, float volume) const;
  Handle<AudioSource> CreateAudioSource(std::string name, int priority, float volume) const;
  AudioSourcePlayer& TakeIdlePlayer();
  Handle<AudioSource> FindWorldSource(const Handle<SceneObject>& target) const;
  Handle<AudioSource> WorldSourceFor(const Handle<SceneObject>& target);

  float backgroundVolume_ = 0.6f;
  bool mute_ = false;
  Handle<AudioSource> background_;
  Handle<AudioSource> single_;
  std::vector<AudioSourcePlayer> pooled_;
  std::vector<Handle<AudioSource>> world_;  // Each on its target, and gone with it.
  std::shared_ptr<Res> res_;
};

}  // namespace pulselane
