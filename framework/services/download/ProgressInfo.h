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
  /// Kept on purpose: `now` may be given, here and to `OnUpdate`, so that the speed can be checked without waiting.
  ProgressInfo(std::int64_t totalSize, std::int64_t completedSize, TimePoint now = TimePoint::clock::now());

  /// Measures the speed anew. To be called after each change of `CompletedSize`.
  void OnUpdate(TimePoint now = TimePoint::clock::now());

  std::int64_t TotalSize() const { return totalSize_; }
  void SetTotalSize(std::int64_t size) { totalSize_ = size; }
  std::int64_t CompletedSize() const { return completedSize_; }
  void SetCompletedSize(std::int64_t size) { completedSize_ = size; }

  float Current() const override { return GetCompletedSize(); }
  float Total() const override { return GetTotalSize(); }
  /// From 0 to 1; 0 while the total is not known.
  virtual float Progress() const;

  virtual float GetTotalSize(UNIT unit = UNIT::BYTE) const;
  virtual float GetCompletedSize(UNIT unit = UNIT::BYTE) const;
  /// Per second, over the last one to two seconds. Kept on purpose: the samples are taken on the steady clock rather
  /// than the wall clock, which a change of the system's time would send back or ahead.
  virtual float GetSpeed(UNIT unit = UNIT::BYTE) const;

  std::string ToString() const;

  int TotalCount = 0;
  int CompletedCount = 0;

 private:
  std::int64_t totalSize_;
  std::int64_t completedSize_;

  struct Sample {
    TimePoint Time;
    std::int64_t Size;
  };

  Sample newer_;
  Sample older_;
  float speed_ = 0;
};

}  // namespace pulselane
