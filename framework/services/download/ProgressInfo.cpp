/*
 * Turns the byte counts of a download into a fraction, scaled sizes and a speed. The size setters
 * only store, so the speed keeps its value until OnUpdate compares the completed size with an
 * earlier sample.
 */
#include "framework/services/download/ProgressInfo.h"

#include <fmt/format.h>

#include "base/text/Numbers.h"

namespace pulselane {
namespace {

using namespace std::chrono_literals;

float InUnit(float bytes, UNIT unit) {
  switch (unit) {
    case UNIT::KB: return bytes * 0x1p-10f;
    case UNIT::MB: return bytes * 0x1p-20f;
    case UNIT::GB: return bytes * 0x1p-30f;
    default: return bytes;
  }
}

}  // namespace

ProgressInfo::ProgressInfo(std::int64_t totalSize, std::int64_t completedSize, TimePoint now)
    : totalSize_(totalSize), completedSize_(completedSize), newer_{now, completedSize}, older_(newer_) {}

void ProgressInfo::OnUpdate(TimePoint now) {
  // With updates each half second from 0 s, the one at 1 s makes the 0 s sample the older one. The
  // speed then spans 1 s, 1.5 s at the next update, and 1 s again at 2 s.
  if (now - newer_.Time >= 1s) {
    older_ = newer_;
    newer_ = {now, completedSize_};
  }
  const std::chrono::duration<float> span = now - older_.Time;
  // An update right after construction has almost no span, so it gives 0 rather than a division by
  // zero.
  speed_ = span < 1ms ? 0 : static_cast<float>(completedSize_ - older_.Size) / span.count();
}

float ProgressInfo::Progress() const { return totalSize_ < 1 ? 0 : Current() / Total(); }

float ProgressInfo::GetTotalSize(UNIT unit) const { return InUnit(static_cast<float>(totalSize_), unit); }

float ProgressInfo::GetCompletedSize(UNIT unit) const { return InUnit(static_cast<float>(completedSize_), unit); }

float ProgressInfo::GetSpeed(UNIT unit) const { return InUnit(speed_, unit); }

std::string ProgressInfo::ToString() const {
  return fmt::format("{} / {} ", NumberText(Current()), NumberText(Total()));
}

}  // namespace pulselane
