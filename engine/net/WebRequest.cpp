/*
 * Sends requests and reports their outcome on the main thread. Send() wraps a shared Transfer in a
 * request and gives it to the Network, which passes the transfer to the pool for a local file or
 * to the HTTP client for anything else. Worker threads are handed the Transfer, not the request.
 * In its frame callback the Network looks for ended transfers and completes their requests. Until
 * then the getters for the outcome give empty values, so the main thread does not read the
 * transfer's plain strings while they may still change.
 */
#include "engine/net/WebRequest.h"

#include <optional>
#include <vector>

#include "base/Error.h"
#include "base/Global.h"
#include "base/async/ThreadPool.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Transfer.h"

namespace pulselane {
namespace {

// Outlives every call, so the getters that return a reference can refer to it when there is
// nothing to give.
const std::string kNoText;

/// The file that an address names, unless it names something on the network.
std::optional<std::filesystem::path> LocalFileOf(std::string_view url) {
  for (const std::string_view prefix : {"file://", "file:"}) {
    if (url.starts_with(prefix)) return Application::Get().StreamingFolder() / url.substr(prefix.size());
  }
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd != std::string_view::npos && schemeEnd < url.find('/')) return std::nullopt;
  return Application::Get().StreamingFolder() / url;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  return EqualsIgnoringCase(address.substr(0, 7), "http://") || EqualsIgnoringCase(address.substr(0, 8), "https://");
}

std::string WebAddressFault(std::string_view address) {
  if (!IsWebAddress(address)) return "does not start with http:// or https://";
  std::string_view authority = address.substr(address.find("://") + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  authority.remove_prefix(authority.find('@') == authority.npos ? 0 : authority.find('@') + 1);
  // For "[::1]:8080" this is 5, just past the bracket. With no closing bracket npos + 1 wraps to
  // 0, which is refused below; with no colon it stays npos and the port check is skipped.
  const std::size_t hostEnd = authority.starts_with('[') ? authority.find(']') + 1 : authority.find(':');
  const std::string_view host = authority.substr(0, hostEnd);
  if (host.empty() || host == "[]" || hostEnd == 0) return "names no host";
  if (hostEnd < authority.size()) {
    if (authority[hostEnd] != ':') return "names no valid host";
    const auto port = TryParseNumber<int>(authority.substr(hostEnd + 1));
    if (!port || *port < 1 || *port > 65535) return "names no valid port";
  }
  return "";
}

/// Keeps the requests that are under way, and completes them on the main thread.
class Network {
 public:
  Network() = default;
  ~Network() {
    for (const Running& running : running_) running.Request->transfer_->Fail("The application has ended");
  }

  void Start(const std::shared_ptr<WebRequest>& request) {
    running_.push_back({request, Clock::FrameCount()});
    if (auto file = LocalFileOf(request->Url())) {
      // The task shares ownership of the transfer, so it can finish even after the request is
      // gone.
      ThreadPool::Get().Run([transfer = request->transfer_, file = std::move(*file)] { transfer->ReadFrom(file); });
    } else {
      Client().Start(request->transfer_);
    }
  }

  void DropAborted() {
    if (client_) client_->DropEnded();
  }

 private:
  struct Running {
    std::shared_ptr<WebRequest> Request;
    std::int64_t StartFrame;
  };

  /// Made on first use, so that a launch that reads only local files does not pay for it.
  HttpClient& Client() {
    if (client_) return *client_;
    return client_.emplace([](std::shared_ptr<Transfer> arrived) {
      ThreadPool::Get().Run([transfer = std::move(arrived)] { transfer->Complete(); });
    });
  }

  // By index, because a listener may send further requests.
  void CompleteEnded() {
    for (std::size_t index = 0; index < running_.size(); ++index) {
      // A copy, because the vector may reallocate while Complete() runs listeners.
      const Running running = running_[index];
      // A transfer that ends in its starting frame waits for a later one, which leaves the sender
      // time to attach listeners. Requests added by a listener during this loop are skipped for
      // the same reason.
      if (running.Request->transfer_->HasEnded() && running.StartFrame != Clock::FrameCount()) {
        running.Request->Complete();
      }
    }
    // Erased after the loop, so that the indices hold while it runs.
    std::erase_if(running_, [](const Running& running) { return running.Request->IsDone(); });
  }

  std::vector<Running> running_;
  std::optional<HttpClient> client_;
  // Declared last and so destroyed first, before the list and the client that its callback uses.
  Subscription eachFrame_ = Application::Get().Subscribe(FramePhase::Loads, [this] { CompleteEnded(); });
};

// The transfer takes the member, not the parameter, which has been moved from by then; this relies
// on handler_ being declared first.
WebRequest::WebRequest(const std::string& url, std::shared_ptr<DownloadHandler> handler)
    : handler_(std::move(handler)), transfer_(std::make_shared<Transfer>(url, handler_)) {}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
  return Send(url, std::make_shared<BufferDownloadHandler>());
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, std::shared_ptr<DownloadHandler> handler) {
  // Refused here because a null handler would turn the request into a HEAD.
  if (!handler) throw ArgumentNullError("handler");
  return Send(url, std::move(handler));
}

std::shared_ptr<WebRequest> WebRequest::Head(const std::string& url) { return Send(url, nullptr); }

std::shared_ptr<WebRequest> WebRequest::Send(const std::string& url, std::shared_ptr<DownloadHandler> handler) {
  const std::shared_ptr<WebRequest> request(new WebRequest(url, std::move(handler)));
  Global<Network>::Get().Start(request);
  return request;
}

const std::string& WebRequest::Url() const { return transfer_->Url(); }

// Ends the transfer at once, but the request is done only when CompleteEnded() reaches it, so
// ErrorMessage() is still empty right after this.
bool WebRequest::Abort() {
  if (!transfer_->Fail("The request was aborted")) return false;
  if (Network* network = Global<Network>::Find()) network->DropAborted();
  return true;
}

std::int64_t WebRequest::ContentLength() const { return transfer_->ContentLength(); }

std::int64_t WebRequest::DownloadedBytes() const { return transfer_->ReceivedBytes(); }

float WebRequest::Progress() const {
  // Covers an unknown length of -1 and an empty body, which would divide by zero. Otherwise 300 of
  // 1200 bytes give 0.25.
  if (IsDone() || ContentLength() < 1) return AsyncOperation::Progress();
  return static_cast<float>(DownloadedBytes()) / static_cast<float>(ContentLength());
}

bool WebRequest::IsHttpError() const { return ResponseCode() >= 300; }

const std::string& WebRequest::ErrorMessage() const { return IsDone() ? transfer_->ErrorMessage() : kNoText; }

int WebRequest::ResponseCode() const { return IsDone() ? transfer_->Status() : 0; }

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  return IsDone() ? transfer_->Header(ToLower(name)) : std::nullopt;
}

const std::string& WebRequest::Text() const {
  // The cast gives null for another kind of handler and for a HEAD request, which has none.
  const auto* buffer = dynamic_cast<const BufferDownloadHandler*>(handler_.get());
  return buffer && IsDone() ? buffer->Data() : kNoText;
}

std::shared_ptr<Asset> WebRequest::DecodedAsset() const {
  const auto* decoder = dynamic_cast<const AssetDownloadHandler*>(handler_.get());
  return decoder && IsDone() ? decoder->GetAsset() : nullptr;
}

}  // namespace pulselane
