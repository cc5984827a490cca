#include "game/play/effects/SpectrumAudio.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/assets/Template.h"
#include "engine/audio/Mixer.h"
#include "engine/host/Clock.h"
#include "game/play/effects/SpectrumUI.h"

namespace pulselane {
namespace {

/// Takes a bar this frame's share of the way to `height`, and down to its baseline.
void Approach(SpectrumUI& bar, float height, float rate) {
  const float share = Clock::DeltaTime() * rate;
  const Vector2 size = bar.SizeDelta(), position = bar.AnchoredPosition();
  bar.SetSizeDelta({size.x, Lerp(size.y, height, share)});
  bar.SetAnchoredPosition({position.x, Lerp(position.y, 0.0f, share)});
}

}  // namespace

void SpectrumAudio::Describe(TypeBuilder<SpectrumAudio>& type) {
  type.Base<Behaviour>()
      .Field("m_Samples", &SpectrumAudio::m_Samples)
      .Field("Space", &SpectrumAudio::Space)
      .Field("FTT", &SpectrumAudio::FTT)
      .Field("SpectrumColor", &SpectrumAudio::SpectrumColor)
      .Field("MaxOutPout", &SpectrumAudio::MaxOutPout)
      .Field("Multiplier", &SpectrumAudio::Multiplier)
      .Field("DownLerp", &SpectrumAudio::DownLerp)
      .Field("UpLerp", &SpectrumAudio::UpLerp)
      .Field("Rate", &SpectrumAudio::Rate)
      .Field("SpectrumPrefab", &SpectrumAudio::SpectrumPrefab)
      .Field("SpectrumPanel", &SpectrumAudio::SpectrumPanel)
      .Field("RootSpectrumUI", &SpectrumAudio::RootSpectrumUI);
}

void SpectrumAudio::Start() {
  // A count below zero is taken as none.
  bands_.assign(std::max(m_Samples, 0), 0);
  if (m_Samples <= 0) return;
  // Kept on purpose: a spectrum without its bar template fails with a message.
  if (!SpectrumPrefab) throw NullReferenceError("A spectrum needs a SpectrumPrefab.");
  const float width = (RootSpectrumUI->GetRect().Size().x - Space * m_Samples) / m_Samples;
  for (int number = 1; number <= m_Samples; ++number) AddBar(number, width);
}

void SpectrumAudio::AddBar(int number, float width) {
  const auto object = SpectrumPrefab->Instantiate(SpectrumPanel);
  object->SetName(fmt::format("Spectrum[{}]", number));
  const auto bar = object->GetComponent<SpectrumUI>();
  bar->SetSpectrumColor(SpectrumColor);
  bars_.push_back(bar);
  bar->RootRect()->SetAnchoredPosition({(number - 1) * width + number * Space, bar->AnchoredPosition().y});
  bar->RootRect()->SetSizeDelta({width, bar->SizeDelta().y});
}

void SpectrumAudio::Update() {
  if (bars_.empty()) return;
  if (Clock::GameTime() < nextLeap_) {
    for (const auto& bar : bars_) Approach(*bar, 0, DownLerp);
    return;
  }
  // Kept on purpose: the spectrum is read only in the frames in which the bars rise, the only ones that use it.
  Mixer::Get().GetSpectrumData(bands_, 0, FTT);
  for (int index = 0; index < std::ssize(bars_); ++index) Approach(*bars_[index], HeightOfBar(index), UpLerp);
  nextLeap_ = Clock::GameTime() + Rate;
}

float SpectrumAudio::HeightOfBar(int index) const {
  const float level = bands_[std::abs(index - std::ssize(bands_) / 2)];
  return std::max(std::min(Multiplier * level * RootSpectrumUI->GetRect().Size().y / 2, MaxOutPout * Multiplier), 0.f);
}

}  // namespace pulselane
