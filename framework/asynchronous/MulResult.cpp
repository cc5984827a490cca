/*
 * Recounts an aggregate's finished children whenever one ends, and completes the aggregate a frame
 * later once all are done.
 */
#include "framework/asynchronous/MulResult.h"

#include <algorithm>

#include "framework/core/GameLoop.h"
#include "framework/services/scene/GameObjectExtension.h"

namespace pulselane {

void detail::CompleteNextFrame(const std::shared_ptr<IPromise<>>& aggregate, std::exception_ptr failure) {
  GameObjectExtension::Delay(GameLoop::Ins(), [aggregate, failure] {
    // The return keeps a failed aggregate from being given a result as well.
    if (failure) return aggregate->SetException(failure);
    aggregate->SetResult();
  });
}

void MulAsyncResult::SetSubProgressCb(IAsyncResult<>& child) {
  child.Callbackable().OnCallback([self = SharedFrom(this)](IAsyncResult<>&) { self->RaiseOnProgressCallback(0); });
}

void MulAsyncResult::RaiseOnProgressCallback(float /*progress*/) {
  UpdateProgress();
  if (progress_ >= 1.0f) detail::CompleteNextFrame(SharedFrom(this), nullptr);
}

void MulAsyncResult::UpdateProgress() {
  const auto& children = Refreshed();
  const auto done = std::ranges::count_if(children, [](const Kept& child) { return child.IsDone; });
  // Two of three done gives about 0.67; equal counts give exactly 1, on which completion depends.
  progress_ = float(done) / float(children.size());
}

}  // namespace pulselane
