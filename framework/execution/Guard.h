#pragma once

#include <concepts>
#include <exception>

#include "framework/asynchronous/AsyncResult.h"

namespace pulselane {

/// Logs the exception that is being handled, as a warning.
void WarnOfCurrentError();

/// Runs `work` and logs what it throws as a warning.
void WarnOnError(std::invocable auto&& work) {
  try {
    work();
  } catch (...) {
    WarnOfCurrentError();
  }
}

/// Runs `work` and fails `promise` with what it throws.
void FailOnError(IPromise<>& promise, std::invocable auto&& work) {
  try {
    work();
  } catch (...) {
    promise.SetException(std::current_exception());
  }
}

}  // namespace pulselane
