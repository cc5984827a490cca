/*
 * Carries one request from Receiving through Completing to Ended, whether a network client feeds
 * it or ReadFrom reads a file. Begin and Receive pass data to the handler under the lock; Complete
 * then runs its slow work without it. The first failure while receiving wins: it discards the
 * content, and later calls to Begin, Receive, Complete or Fail no longer reach the handler.
 */
#include "engine/net/Transfer.h"

#include <array>
#include <cerrno>
#include <memory>
#include <system_error>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files/Files.h"

namespace pulselane {

Transfer::Transfer(std::string url, std::shared_ptr<DownloadHandler> handler)
    : url_(std::move(url)), handler_(std::move(handler)) {}

template <class Call>
bool Transfer::Deliver(const Call& call) {
  const std::scoped_lock lock(mutex_);
  if (stage_ != Stage::Receiving) return false;
  try {
    if (handler_) call();
    return true;
  } catch (const std::exception& error) {
    EndWith(error.what());
    return false;
  }
}

bool Transfer::Begin(std::int64_t contentLength) {
  contentLength_ = contentLength;
  return Deliver([&] { handler_->BeginContent(contentLength); });
}

bool Transfer::Receive(std::string_view data) {
  return Deliver([&] {
    // 20000 bytes reach the handler as 8192, 8192 and 3616.
    for (std::size_t at = 0; at < data.size(); at += DownloadHandler::kMaxChunkSize) {
      handler_->ReceiveData(data.substr(at, DownloadHandler::kMaxChunkSize));
    }
    receivedBytes_ += std::ssize(data);
  });
}

void Transfer::Complete() {
  // An unknown length is negative and so never counts as cut short; 60 bytes of a claimed 100
  // fail.
  if (WantsBody() && receivedBytes_ < contentLength_) {
    Fail(fmt::format("The body ended after {} of {} bytes", receivedBytes_.load(), contentLength_.load()));
    return;
  }
  {
    const std::scoped_lock lock(mutex_);
    if (stage_ != Stage::Receiving) return;
    // From here on Fail returns false, so an abort comes too late and only this call ends the
    // transfer.
    stage_ = Stage::Completing;
  }
  // Outside the lock, so that an abort does not have to wait for a decoder.
  try {
    if (handler_) handler_->CompleteContent(url_);
    stage_ = Stage::Ended;
  } catch (const std::exception& error) {
    EndWith(error.what());
  }
}

bool Transfer::Fail(std::string error) {
  const std::scoped_lock lock(mutex_);
  if (stage_ != Stage::Receiving) return false;
  EndWith(std::move(error));
  return true;
}

void Transfer::EndWith(std::string error) {
  if (handler_) handler_->DiscardContent();
  error_ = fmt::format("{} ({})", error, url_);
  // Set last, so that error_ is in place by the time the transfer shows as ended.
  stage_ = Stage::Ended;
}

void Transfer::ReadFrom(const std::filesystem::path& file) {
  int descriptor = -1;
  try {
    descriptor = OpenRegularFile(file);
  } catch (const std::exception& error) {
    Fail(error.what());
    return;
  }
  const std::unique_ptr<int, void (*)(int*)> closing(&descriptor, [](int* open) { ::close(*open); });
  struct stat status {};
  ::fstat(descriptor, &status);
  // The size serves as the claimed length, so a file that shrinks while it is read fails in
  // Complete.
  if (!Begin(static_cast<std::int64_t>(status.st_size))) return;
  std::array<char, 8 * DownloadHandler::kMaxChunkSize> buffer;
  while (WantsBody()) {
    const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      Fail(fmt::format("The file cannot be read: {}", std::generic_category().message(errno)));
      return;
    }
    if (count == 0) break;
    if (!Receive({buffer.data(), static_cast<std::size_t>(count)})) return;
  }
  Complete();
}

}  // namespace pulselane
