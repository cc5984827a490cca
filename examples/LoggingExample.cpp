/*
 * Formats results and thread numbers for the examples' log, reading a result's value only when it
 * holds no exception.
 */
#include "examples/LoggingExample.h"

#include <atomic>

#include "engine/host/Application.h"

namespace pulselane {

void LoggingExample::PrintOutcome(const IAsyncResult<>& result) {
  if (result.Exception()) {
    Print("The task is finished.IsDone:{0} Exception:{1}", result.IsDone(), ErrorText(result.Exception()));
  } else {
    Print("The task is finished. IsDone:{0} Result:{1}", result.IsDone(), result.Result());
  }
}

void LoggingExample::PrintState(const IAsyncResult<>& result) {
  Print("IsDone:{0} IsCanceled:{1} Exception:{2}", result.IsDone(), result.IsCancelled(),
        ErrorText(result.Exception()));
}

int LoggingExample::ThreadId() {
  if (Application::Get().IsMainThread()) return 1;
  static std::atomic<int> others = 1;
  // Runs once per thread, on its first call: the increment comes before the read, so numbering
  // starts at 2 and 1 stays the main thread's.
  thread_local const int id = ++others;
  return id;
}

}  // namespace pulselane
