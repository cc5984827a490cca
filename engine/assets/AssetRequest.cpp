/*
 * Carries a load's failure to whoever asks for the result, and shows the preloader's progress
 * while the load runs.
 */
#include "engine/assets/AssetRequest.h"

#include "engine/assets/AssetPreloader.h"

namespace pulselane {

void LoadOperation::Result() const {
  if (failure_) std::rethrow_exception(failure_);
}

float LoadOperation::Progress() const {
  const auto preloader = preloader_.lock();
  return preloader && !IsDone() ? preloader->Progress() : AsyncOperation::Progress();
}

void LoadOperation::Finish(const std::function<void()>& lastStep) {
  try {
    lastStep();
  } catch (...) {
    failure_ = std::current_exception();
  }
  // Completes after a failure too, or waiters would never wake.
  Complete();
}

}  // namespace pulselane
