#pragma once

#include <chrono>
#include <string>

#include "engine/net/WebRequest.h"
#include "examples/LoggingExample.h"
#include "framework/asynchronous/Await.h"
#include "framework/execution/Executors.h"
#include "framework/execution/Timer.h"

namespace pulselane {

/// Awaits one thing of each kind: waits, a delay, a web request, work on the pool and a routine.
///
/// Kept on purpose: it is given the page to fetch, which the runner's `--url` chooses, so that it can be run against a
/// server of one's own.
class AsyncAndAwaitExample : public LoggingExample {
 public:
  explicit AsyncAndAwaitExample(std::string pageUrl) : pageUrl_(std::move(pageUrl)) {}

 private:
  // Kept on purpose: a page that has not come after this long is given up, so that a stalled server cannot hold the
  // example for ever. A slower page is not logged.
  static constexpr float kPageTimeoutSeconds = 5;

  void Start() override { Run(); }

  Task<> Run() {
    co_await WaitForSeconds(2);
    Print("WaitForSeconds  End");

    co_await RealTimeDelay(std::chrono::seconds(1));
    Print("Delay  End");

    const auto request = WebRequest::Get(pageUrl_);
    Timer::Register(kPageTimeoutSeconds, [request] { request->Abort(); });
    co_await request;
    if (!request->Failed()) Debug::Log(request->Text());

    // A method goes on on the thread that completes the result.
    const int sum = co_await Calculate();
    Print("Calculate Result = {0} Calculate Task End,Current Thread ID:{1}", sum, ThreadId());

    co_await WaitForMainThread();
    Print("Switch to the main thread,Current Thread ID:{0}", ThreadId());

    co_await WaitForRealSeconds(1);
    Print("WaitForSecondsRealtime  End");

    co_await DoTask(5);
    Print("DoTask End");
  }

  std::shared_ptr<IAsyncResult<int>> Calculate() {
    return Executors::RunAsync([] {
      Print("Calculate Task ThreadId:{0}", ThreadId());
      int sum = 0;
      for (int i = 0; i < 20; ++i) {
        try {
          Executors::Sleep(std::chrono::milliseconds(100));
        } catch (const ObjectDisposedError&) {
          // The application is ending; the sum is still made.
        }
        sum += i;
      }
      return sum;
    });
  }

  Routine DoTask(int n) {
    co_yield WaitForSeconds(1);
    for (int i = 0; i < n; ++i) co_yield NextFrame;
  }

  std::string pageUrl_;
};

}  // namespace pulselane
