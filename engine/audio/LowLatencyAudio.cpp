/*
 * Loaded clips share their wave with the playbacks, and a source is just an index into one array
 * of them, so a source handed out again plays over its earlier holder's sound.
 */
#include "engine/audio/LowLatencyAudio.h"

#include "base/Error.h"
#include "base/Global.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace pulselane {

void LowLatencySource::Play(const LowLatencyClip& clip) const {
  if (!clip.wave_) throw InvalidOperationError("The clip is not loaded.");
  // A stopped playback starts where Seek left it; stopping here puts the position back to 0.
  Stop();
  Resolve().Play(clip.wave_);
}

Playback& LowLatencySource::Resolve() const {
  if (!IsValid()) throw InvalidOperationError("The low-latency source has not been acquired.");
  return LowLatencyAudio::Get().sources_[index_];
}

LowLatencyAudio::LowLatencyAudio() {
  for (Playback& source : sources_) source.Configure({.Priority = -1});
}

LowLatencyAudio& LowLatencyAudio::Get() { return Global<LowLatencyAudio>::Get(); }

void LowLatencyAudio::Initialize() { Mixer::Get(); }

LowLatencyClip LowLatencyAudio::Load(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) throw ArgumentNullError("clip");
  LowLatencyClip loaded;
  loaded.wave_ = clip->Wave();
  return loaded;
}

LowLatencySource LowLatencyAudio::AcquireSource() {
  const auto advance = [this] { next_ = (next_ + 1) % kSourceCount; };
  // After a full round of busy sources, next_ is back where it began, and that source is reused. A
  // paused one counts as free.
  for (int passed = 0; passed < kSourceCount && sources_[next_].IsPlaying(); ++passed) advance();
  LowLatencySource source;
  source.index_ = next_;
  advance();
  return source;
}

}  // namespace pulselane
