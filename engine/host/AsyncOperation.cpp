#include "engine/host/AsyncOperation.h"

#include "base/Debug.h"

namespace pulselane {

AsyncOperation::~AsyncOperation() {
  if (!done_) --pending_;
}

void AsyncOperation::Complete() {
  if (done_.exchange(true)) return;
  --pending_;
  const auto self = weak_from_this().lock();  // a listener may drop the last reference
  Debug::GuardEach(Completed);
  Completed.Clear();
}

}  // namespace pulselane
