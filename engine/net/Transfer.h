#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/DownloadHandler.h"

namespace pulselane {

/// The part of a `WebRequest` that other threads work on: it passes the body to the handler, and keeps the outcome
/// until the main thread comes to look. The first outcome stands. Every member is safe on any thread.
class Transfer {
 public:
  /// A transfer without a handler asks for the headers only.
  Transfer(std::string url, std::shared_ptr<DownloadHandler> handler);

  const std::string& Url() const { return url_; }
  bool WantsBody() const { return handler_ != nullptr; }

  /// Announces the body; `contentLength` is negative when it is not known. False when the transfer should stop.
  bool Begin(std::int64_t contentLength);
  /// False when the transfer should stop.
  bool Receive(std::string_view data);
  /// Lets the handler finish with the body, which may take long. For the pool.
  void Complete();
  /// False when it is too late: the transfer has ended, or the handler is already finishing.
  bool Fail(std::string error);

  /// Runs the whole transfer from a file. For the pool.
  void ReadFrom(const std::filesystem::path& file);

  bool HasEnded() const { return stage_ == Stage::Ended; }
  std::int64_t ContentLength() const { return contentLength_; }
  std::int64_t ReceivedBytes() const { return receivedBytes_; }
  /// Empty after a success. To be read once the transfer has ended.
  const std::string& ErrorMessage() const { return error_; }

  /// The status of the last HTTP answer, or 0 when there was none.
  int Status() const { return status_; }
  void SetStatus(int status) { status_ = status; }

  /// The headers of the last HTTP answer, by their names in lower case. Set before the body is announced.
  using Headers = std::map<std::string, std::string, std::less<>>;
  void SetHeaders(Headers headers) { headers_ = std::move(headers); }
  /// To be read once the transfer has ended; `name` in lower case.
  std::optional<std::string> Header(std::string_view name) const {
    const auto found = headers_.find(name);
    return found == headers_.end() ? std::nullopt : std::optional(found->second);
  }

 private:
  enum class Stage { Receiving, Completing, Ended };

  template <class Call>
  bool Deliver(const Call& call);
  void EndWith(std::string error);

  const std::string url_;
  const std::shared_ptr<DownloadHandler> handler_;
  std::mutex mutex_;  // Keeps the calls into the handler apart.
  std::atomic<Stage> stage_ = Stage::Receiving;
  std::atomic<std::int64_t> contentLength_ = -1;
  std::atomic<std::int64_t> receivedBytes_ = 0;
  std::atomic<int> status_ = 0;
  std::string error_;
  Headers headers_;
};

}  // namespace pulselane
