#include "engine/audio/Playback.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/math/Math.h"
#include "engine/audio/Mixer.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace pulselane {
namespace {

constexpr float kMaxPitch = 16;

/// The left and right gain of a sound in the world: full within one unit of the camera, then halving with each
/// doubling of the distance, and fading from the ear that is turned away.
Vector2 SpatialGains(const Handle<Transform>& emitter) {
  const Handle<Camera> camera = Camera::Main();
  if (!emitter || !camera) return {1, 1};
  const Transform& listener = *camera->GetTransform();
  const Vector3 offset = glm::inverse(listener.Rotation()) * (emitter->Position() - listener.Position());
  const float distance = std::max(1.0f, glm::length(offset));
  const float pan = offset.x / distance;
  return Vector2(Clamp01(1 - pan), Clamp01(1 + pan)) / distance;
}

}  // namespace

void Playback::Configure(const PlaybackSettings& settings) {
  Anchor();
  const bool reordered = settings.Priority != settings_.Priority;
  settings_ = settings;
  voice_.Loop = settings.Loop;
  voice_.Pitch = settings.Pitch > 0 ? std::min(settings.Pitch, kMaxPitch) : 0;
  if (!mixer_) return;
  if (reordered) mixer_->Add(*this);
  mixer_->Publish();
}

void Playback::Play(std::shared_ptr<const Waveform> wave) {
  if (voice_.Wave) Stop();
  voice_.Wave = std::move(wave);
  if (voice_.Wave) Start();
}

void Playback::PlayAlong(std::shared_ptr<const Waveform> wave, const Playback& timeline, double position) {
  Play(std::move(wave));
  if (!mixer_ || timeline.mixer_ != mixer_ || timeline.voice_.Pitch <= 0) return;
  const double wait = (position - timeline.voice_.PositionAt(mixer_->Now())) / timeline.voice_.Pitch;
  if (wait <= 0) return;
  voice_.AnchorPosition = -wait * voice_.Pitch;
  mixer_->Publish();
}

void Playback::Pause() {
  Anchor();
  if (mixer_) std::exchange(mixer_, nullptr)->FadeOut(*this, kPauseFadeSeconds);
}

void Playback::Resume() {
  if (voice_.Wave && !mixer_) Start(true);
}

void Playback::Stop() {
  if (mixer_) std::exchange(mixer_, nullptr)->Remove(*this);
  voice_.Wave.reset();
  voice_.AnchorPosition = 0;
}

bool Playback::IsPlaying() const { return mixer_ && !HasRunOutBy(mixer_->Now()); }

double Playback::Position() const {
  if (!mixer_) return std::max(0.0, voice_.AnchorPosition);
  const double now = mixer_->Now();
  return HasRunOutBy(now) ? 0 : std::max(0.0, voice_.PositionAt(now));
}

void Playback::Seek(double seconds) {
  Anchor();
  voice_.AnchorPosition = std::isfinite(seconds) ? std::max(0.0, seconds) : 0;
  voice_.StartTime = voice_.AnchorTime;
  // A resume's fade is over, or the seek cuts it short; either way it does not begin again from here.
  voice_.FadeIn = 0;
  if (mixer_) mixer_->Publish();
}

bool Playback::HasRunOutBy(double time) const {
  return !voice_.Loop && voice_.PositionAt(time) >= voice_.Wave->Seconds();
}

void Playback::Start(bool resuming) {
  mixer_ = &Mixer::Get();
  voice_.StartTime = voice_.AnchorTime = mixer_->Now();
  voice_.FadeIn = resuming ? kPauseFadeSeconds : 0;
  // The pause went on sounding for its fade; silence stands in for that now, which keeps the position.
  if (resuming) voice_.StartTime += kPauseFadeSeconds;
  mixer_->Add(*this);
  mixer_->Publish();
}

void Playback::Anchor() {
  if (!mixer_) return;
  const double now = mixer_->Now();
  if (HasRunOutBy(now)) return Stop();
  voice_.AnchorPosition = voice_.PositionAt(now);
  voice_.AnchorTime = now;
}

Voice Playback::HeardVoice() const {
  Vector2 gains(settings_.Mute ? 0 : Clamp01(settings_.Volume));
  if (settings_.SpatialBlend > 0) gains *= Lerp(Vector2(1), SpatialGains(settings_.Emitter), settings_.SpatialBlend);
  Voice voice = voice_;
  voice.LeftGain = gains.x;
  voice.RightGain = gains.y;
  return voice;
}

}  // namespace pulselane
