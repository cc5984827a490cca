#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "framework/asynchronous/IMulProgress.h"

namespace pulselane {

/// A unit of size; each is 1024 of the one before.
enum class UNIT { BYTE, KB, MB, GB };

/// How far a download of one or more files has come, and how fast it goes.
class ProgressInfo : public IMulProgress {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  ProgressInfo() : ProgressInfo(0, 0) {}
  ProgressInfo(std::int64_t totalSize, std::int64_t completedSize, TimePoint now = TimePoint::clock::now());

  /// Measures the speed anew. To be called after each change of `CompletedSize`.
  void OnUpdate(TimePoint now = TimePoint::clock::now());

  float Current() const override { return GetCompletedSize(); }
  float Total() const override { return GetTotalSize(); }
  /// From 0 to 1; 0 while the total is not known.
  virtual float Progress() const;

  virtual float GetTotalSize(UNIT unit = UNIT::BYTE) const;
  virtual float GetCompletedSize(UNIT unit = UNIT::BYTE) const;
  /// Per second, over the last one to two seconds. The samples are taken on the steady clock rather than the wall
  /// clock, which a change of the system's time would send back or ahead.
  virtual float GetSpeed(UNIT unit = UNIT::BYTE) const;

  std::string ToString() const;

  std::int64_t TotalSize;
  std::int64_t CompletedSize;
  int TotalCount = 0;
  int CompletedCount = 0;

 private:
  struct Sample {
    TimePoint Time;
    std::int64_t Size;
  };

  Sample newer_;
  Sample older_;
  float speed_ = 0;
};

}  // namespace pulselane
