/*
 * Playbacks register here while they play, and each change publishes a fresh list of voices to the
 * sound output, as does the end of every frame. Playbacks keep their times on a clock that stands
 * still during a hold; CollectVoices shifts them to the output's clock by the total time held.
 * Peek and the spectrum mix from the same list, so they match what is published.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <utility>

#include "base/Global.h"
#include "engine/audio/Playback.h"
#include "engine/audio/SoundOutput.h"
#include "engine/host/Application.h"

namespace pulselane {
namespace {

// The device mixes a little behind the present, so a sound that has run out is kept until its tail has been heard.
constexpr double kTailSeconds = 0.1;

}  // namespace

Mixer::Mixer() : output_(Application::Get().GetHost().OpenSoundOutput()) {
  Application& application = Application::Get();
  frame_ = application.Subscribe(FramePhase::EndOfFrame, [this] { Update(); });
  pause_ = application.PauseChanged.Add([this](bool paused) { SetHeld(paused); });
  SetHeld(application.IsPaused());
}

// Stop takes the playback out of playing_ through Remove, which ends the loop, and clears its
// pointer to this mixer.
Mixer::~Mixer() {
  while (!playing_.empty()) playing_.back()->Stop();
}

Mixer& Mixer::Get() { return Global<Mixer>::Get(); }

void Mixer::Peek(std::span<float> stereo) { MixVoices(CollectVoices(), output_->Now(), kSampleRate, stereo); }

void Mixer::GetSpectrumData(std::span<float> bands, int channel, SpectrumWindow window, const Playback* only) {
  // Two stereo frames per band: 512 bands take 2048 floats.
  analysed_.resize(bands.size() * 4);
  MixVoices(CollectVoices(only), output_->Now(), kSampleRate, analysed_);
  analyser_.Analyse(analysed_, channel, window, bands);
}

double Mixer::Now() { return (heldSince_ ? *heldSince_ : output_->Now()) - timeOnHold_; }

void Mixer::Add(Playback& playback) {
  std::erase(playing_, &playback);
  const auto priorityOf = [](const Playback* other) { return other->settings_.Priority; };
  // The lower bound lies before equal priorities, which puts the newest first: with -1, 128, 128
  // in place, another 128 goes to index 1.
  playing_.insert(std::ranges::lower_bound(playing_, playback.settings_.Priority, {}, priorityOf), &playback);
}

void Mixer::Remove(Playback& playback) {
  std::erase(playing_, &playback);
  Publish();
}

void Mixer::FadeOut(Playback& playback, double seconds) {
  Voice tail = playback.HeardVoice();
  tail.EndTime = Now() + seconds;
  tail.FadeOut = seconds;
  fading_.push_back(std::move(tail));
  Remove(playback);
}

void Mixer::SetHeld(bool held) {
  if (held == heldSince_.has_value()) return;
  if (held) {
    heldSince_ = output_->Now();
  } else {
    // Held from 10 to 13, this adds 3, so Now() goes on from 10 without a jump.
    timeOnHold_ += output_->Now() - *std::exchange(heldSince_, std::nullopt);
  }
  Publish();
}

// Publishing every frame follows moving emitters, and frees the waves that the output's older lists still hold.
void Mixer::Update() {
  const double heardUntil = Now() - kTailSeconds;
  // Backwards, because Stop erases the entry at i.
  for (std::size_t i = playing_.size(); i-- > 0;) {
    if (playing_[i]->HasRunOutBy(heardUntil)) playing_[i]->Stop();
  }
  std::erase_if(fading_, [&](const Voice& voice) { return voice.EndTime < heardUntil; });
  Publish();
  output_->Update();
}

void Mixer::Publish() { output_->Play(CollectVoices()); }

// The span points into voices_ and holds only until the next call.
std::span<const Voice> Mixer::CollectVoices(const Playback* only) {
  voices_.clear();
  if (heldSince_) return {};
  const auto add = [&](Voice voice) {
    // Silent voices are dropped before they take one of the kMaxVoices places.
    if (voice.Pitch == 0 || voice.LeftGain + voice.RightGain == 0) return;
    voice.StartTime += timeOnHold_;
    voice.AnchorTime += timeOnHold_;
    voice.EndTime += timeOnHold_;
    voices_.push_back(std::move(voice));
  };
  for (const Playback* playback : playing_) {
    if (voices_.size() == SoundOutput::kMaxVoices) break;
    if (!only || playback == only) add(playback->HeardVoice());
  }
  // A sound that fades is heard least of all, and only for a few milliseconds.
  for (const Voice& voice : fading_) {
    if (voices_.size() == SoundOutput::kMaxVoices || only) break;
    add(voice);
  }
  return voices_;
}

}  // namespace pulselane
