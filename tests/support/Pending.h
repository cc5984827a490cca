#pragma once

#include <gtest/gtest.h>

#include "tests/support/HeadlessApp.h"

namespace pulselane {

/// Steps until a task, or the operation or result behind a pointer, is done, and hands it back.
template <class Pending>
Pending Finished(HeadlessApp& app, Pending pending) {
  EXPECT_TRUE(app.StepUntil([&] {
    if constexpr (requires { pending.IsDone(); }) {
      return pending.IsDone();
    } else {
      return pending->IsDone();
    }
  }));
  return pending;
}

}  // namespace pulselane
