/*
 * Measures the frame rate and draws it with the memory figures. Start opens the first interval,
 * Update counts frames and closes an interval once it has run its length, and OnImmediateUi shows
 * the last closed result, which is 0 until then. Memory is measured afresh at each drawing.
 */
#include "framework/services/device/FPSHelper.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/device/Heap.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"
#include "engine/ui/ImmediateUi.h"
#include "framework/services/device/CommonHelper.h"

namespace pulselane {
namespace {

constexpr float kFontSize = 20;

}  // namespace

std::string FPSHelper::GetMemoryMB(std::int64_t bytes) const {
  // With the default MBSize of 1048576, 1572864 bytes read as 1.50MB.
  return fmt::format("{:.2f}MB", static_cast<double>(bytes) / MBSize);
}

std::string FPSHelper::MemoryText() const {
  // One measurement feeds all five lines, so the unused figure agrees with the two it is the
  // difference of.
  const Heap::Usage heap = Heap::Measure();
  return fmt::format(
      "MemoryAllocated:{}\r\nMemoryReserved:{}\r\nMemoryUnusedReserved:{}\r\nMonoHeapSize:{}\r\nMonoUsedSize:{}",
      GetMemoryMB(heap.Allocated()), GetMemoryMB(heap.Reserved()), GetMemoryMB(heap.Reserved() - heap.Allocated()),
      GetMemoryMB(heap.PoolSize), GetMemoryMB(heap.PoolUsed));
}

FPSHelper::FPSHelper() {
  // The width is read once, at construction: at 1920 the memory text starts at 1590 and ends at
  // the right edge, and the button starts at 930.
  const float width = Application::Get().ScreenSize().x;
  MemoryPosition = {width - 330, 0, 330, 300};
  GCBtnPosition = {std::floor(width / 2) - 30, 0, 100, 50};
}

void FPSHelper::Describe(TypeBuilder<FPSHelper>& type) {
  type.Base<Behaviour>()
      .Field("updateInterval", &FPSHelper::updateInterval)
      .Field("ColorGreen", &FPSHelper::ColorGreen)
      .Field("ColorBlack", &FPSHelper::ColorBlack)
      .Field("ColorRed", &FPSHelper::ColorRed)
      .Field("MemoryPosition", &FPSHelper::MemoryPosition)
      .Field("GCBtnPosition", &FPSHelper::GCBtnPosition)
      .Field("FpsPosition", &FPSHelper::FpsPosition)
      .Field("MBSize", &FPSHelper::MBSize);
}

Color FPSHelper::FpsColor() const {
  if (fps_ > 50) return ColorGreen;
  return fps_ > 25 ? ColorBlack : ColorRed;
}

void FPSHelper::Start() { lastInterval_ = Clock::RealTime(); }

void FPSHelper::Update() {
  ++frames_;
  const double now = Clock::RealTime();
  if (now <= lastInterval_ + updateInterval) return;
  // Divides by the time that really passed, as the closing frame lands beyond updateInterval: 31
  // frames in 0.52 s give about 59.6, not 62.
  fps_ = static_cast<float>(frames_ / (now - lastInterval_));
  frames_ = 0;
  lastInterval_ = now;
}

void FPSHelper::OnImmediateUi() {
  ImmediateUi::SetColor(ColorGreen);
  ImmediateUi::SetFontSize(kFontSize);
  ImmediateUi::Label(MemoryPosition, MemoryText());
  if (ImmediateUi::Button(GCBtnPosition, "GC")) CommonHelper::ClearMemory();
  ImmediateUi::SetColor(FpsColor());
  ImmediateUi::Label(FpsPosition, fmt::format("FPS:{:.2f}", fps_));
}

}  // namespace pulselane
