#pragma once

#include <functional>

#include "base/async/Routine.h"

namespace pulselane {

/// Waits for seconds of game time, counted from the frame in which it is yielded. It can be yielded again.
class WaitForSeconds : public YieldInstruction {
 public:
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  bool KeepWaiting() override;

 private:
  float seconds_;
  double waited_ = 0;
};

/// Waits for seconds of real time, counted from when it is made.
class WaitForRealSeconds : public YieldInstruction {
 public:
  explicit WaitForRealSeconds(double seconds);
  bool KeepWaiting() override;

 private:
  double due_;
};

/// Waits while a condition holds.
class WaitWhile : public YieldInstruction {
 public:
  explicit WaitWhile(std::function<bool()> condition) : condition_(std::move(condition)) {}
  bool KeepWaiting() override { return condition_(); }

 private:
  std::function<bool()> condition_;
};

/// Waits until a condition holds.
class WaitUntil : public WaitWhile {
 public:
  using WaitWhile::WaitWhile;
  bool KeepWaiting() override { return !WaitWhile::KeepWaiting(); }
};

}  // namespace pulselane
