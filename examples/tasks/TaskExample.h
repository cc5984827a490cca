#pragma once

#include "examples/LoggingExample.h"
#include "framework/asynchronous/AsyncTask.h"

namespace pulselane {

/// What the examples of startable tasks share: the lines that they log around the body.
class TaskExample : public LoggingExample {
 protected:
  /// Callbacks run on the main thread unless their registration says otherwise.
  static void PrintStages(auto& task) {
    task.OnPreExecute([] { Print("The task has started."); })
        .OnError([](std::exception_ptr error) { Print("An error occurred:{0}", ErrorText(error)); })
        .OnFinish([] { Print("The task has been finished."); });
  }

  static void PrintProgress(float progress) { Print("The current progress:{0}%", static_cast<int>(progress * 100)); }
};

}  // namespace pulselane
