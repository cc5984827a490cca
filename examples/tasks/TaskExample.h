#pragma once

#include "examples/LoggingExample.h"
#include "framework/asynchronous/AsyncTask.h"

namespace pulselane {

/// What the examples of startable tasks share: the lines that they log around the body.
class TaskExample : public LoggingExample {
 protected:
  /// Registers, each for the main thread and in this order, the callbacks of the start, the completion, the progress
  /// (of a task that has one), the error and the finish.
  template <class T, class Completed>
  static T& LogStages(T& task, Completed completed) {
    task.OnPreExecute([] { Print("The task has started."); }).OnPostExecute(std::move(completed));
    if constexpr (requires { task.OnProgressUpdate(PrintProgress); }) task.OnProgressUpdate(PrintProgress);
    task.OnError([](std::exception_ptr error) { Print("An error occurred:{0}", ErrorText(error)); }).OnFinish([] {
      Print("The task has been finished.");
    });
    return task;
  }

 private:
  static void PrintProgress(float progress) { Print("The current progress:{0}%", static_cast<int>(progress * 100)); }
};

}  // namespace pulselane
