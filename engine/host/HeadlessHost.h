#pragma once

#include <atomic>

#include "engine/host/Host.h"

namespace pulselane {

/// The host without devices. Its clock moves only when it is told to.
class HeadlessHost : public Host {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ = now_ + seconds; }

 private:
  std::atomic<double> now_ = 0;
};

}  // namespace pulselane
