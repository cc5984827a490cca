#pragma once

#include <memory>
#include <string_view>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/text/Format.h"
#include "engine/scene/Behaviour.h"
#include "framework/asynchronous/AsyncResult.h"

namespace pulselane {

/// A component that shows one facility of the framework by writing to the debug log.
///
/// Kept on purpose: the examples derive from it rather than from `Behaviour` itself, so that its helpers are written
/// once.
class LoggingExample : public Behaviour {
 protected:
  template <class... Args>
  static void Print(std::string_view format, const Args&... arguments) {
    Debug::Log(Format(format, arguments...));
  }

  /// Logs how a result ended, with its value or its failure.
  static void PrintOutcome(const IAsyncResult<>& result);

  /// Logs whether a result is done or cancelled, and its failure.
  static void PrintState(const IAsyncResult<>& result);

  /// A small number that stands for the calling thread: 1 for the main thread, and 2 on for the others in the order in
  /// which they first ask.
  static int ThreadId();
};

}  // namespace pulselane
