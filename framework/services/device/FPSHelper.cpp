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

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr float kFontSize = 20;

std::string GetMemoryMB(std::int64_t bytes) { return fmt::format("{:.2f}MB", static_cast<double>(bytes) / (1 << 20)); }

std::string MemoryText() {
  const Heap::Usage heap = Heap::Measure();
  return fmt::format(
      "MemoryAllocated:{}\r\nMemoryReserved:{}\r\nMemoryUnusedReserved:{}\r\nMonoHeapSize:{}\r\nMonoUsedSize:{}",
      GetMemoryMB(heap.Allocated()), GetMemoryMB(heap.Reserved()), GetMemoryMB(heap.Reserved() - heap.Allocated()),
      GetMemoryMB(heap.PoolSize), GetMemoryMB(heap.PoolUsed));
}

}  // namespace

FPSHelper::FPSHelper() {
  const float width = Application::Get().ScreenSize().x;
  MemoryPosition = {width - 330, 0, 330, 300};
  GCBtnPosition = {std::floor(width / 2) - 30, 0, 100, 50};
}

void FPSHelper::Describe(TypeBuilder<FPSHelper>& type) {
  type.Base<Behaviour>()
      .Field("updateInterval", &FPSHelper::UpdateInterval)
      .Field("MemoryPosition", &FPSHelper::MemoryPosition)
      .Field("GCBtnPosition", &FPSHelper::GCBtnPosition)
      .Field("FpsPosition", &FPSHelper::FpsPosition);
}

Color FPSHelper::FpsColor() const {
  if (fps_ > 50) return kGreen;
  return fps_ > 25 ? kYellow : kRed;
}

void FPSHelper::Start() { lastInterval_ = Clock::RealTime(); }

void FPSHelper::Update() {
  ++frames_;
  const double now = Clock::RealTime();
  if (now <= lastInterval_ + UpdateInterval) return;
  fps_ = static_cast<float>(frames_ / (now - lastInterval_));
  frames_ = 0;
  lastInterval_ = now;
}

void FPSHelper::OnImmediateUi() {
  ImmediateUi::SetColor(kGreen);
  ImmediateUi::SetFontSize(kFontSize);
  ImmediateUi::Label(MemoryPosition, MemoryText());
  if (ImmediateUi::Button(GCBtnPosition, "GC")) CommonHelper::ClearMemory();
  ImmediateUi::SetColor(FpsColor());
  ImmediateUi::Label(FpsPosition, fmt::format("FPS:{:.2f}", fps_));
}

}  // namespace pulselane
