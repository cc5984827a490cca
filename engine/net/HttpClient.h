#pragma once

#include <functional>
#include <memory>

namespace pulselane {

class Transfer;

/// Runs HTTP and HTTPS transfers side by side on a thread of its own.
class HttpClient {
 public:
  /// Called on the client's thread with a transfer whose answer has arrived whole and now needs to be completed.
  using ArrivalHandler = std::function<void(std::shared_ptr<Transfer>)>;

  explicit HttpClient(ArrivalHandler onArrival);
  /// Drops the transfers that are under way.
  ~HttpClient();

  void Start(std::shared_ptr<Transfer> transfer);
  /// Closes the connections of transfers that were failed from outside.
  void DropEnded();

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace pulselane
