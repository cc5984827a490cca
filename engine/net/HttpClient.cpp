/*
 * Runs all transfers on one thread around a libcurl multi handle. Start only queues a transfer and
 * wakes that thread, which wraps it in an Exchange, lets libcurl drive it through the static
 * callbacks and hands it to the arrival handler when the answer is whole. Other threads touch only
 * the queue, under its mutex, and the wakeup; the handles and the list of exchanges belong to the
 * worker thread. A transfer that has ended elsewhere is noticed on the next turn of the loop, and
 * destroying its Exchange takes it out of libcurl.
 */
#include "engine/net/HttpClient.h"

#include <array>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>
#include <fmt/format.h>

#include "base/Error.h"
#include "base/text/Strings.h"
#include "engine/net/Transfer.h"

namespace pulselane {
namespace {

constexpr char kProtocols[] = "http,https";
constexpr long kMaxRedirects = 10;
constexpr long kConnectTimeoutSeconds = 30;
constexpr int kIdleWaitMs = 60'000;

bool IsSuccess(int status) { return status >= 200 && status < 300; }

/// Addresses in song lists are often made of song names, and libcurl refuses blanks.
std::string EscapeBlanks(std::string_view url) { return Replace(url, " ", "%20"); }

/// One transfer as libcurl runs it.
class Exchange {
 public:
  Exchange(CURLM* multi, std::shared_ptr<Transfer> transfer) : multi_(multi), transfer_(std::move(transfer)) {
    if (!easy_ || !Configure() || curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
      // The failed transfer counts as ended, so Run removes this exchange before libcurl is next
      // driven.
      transfer_->Fail("The request cannot be set up");
    }
  }
  // libcurl holds pointers to this object and to errorText_, so its address must not change; the
  // std::list that keeps it sees to that.
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;
  ~Exchange() {
    // The easy handle has to leave the multi handle before it is freed.
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
  }

  bool Uses(const CURL* easy) const { return easy == easy_; }
  bool HasEnded() const { return transfer_->HasEnded(); }

  /// The transfer if its answer has arrived whole; otherwise fails it and returns null.
  std::shared_ptr<Transfer> Finish(CURLcode result) {
    // An answer without a body never calls Write, so its head is looked at here.
    if (result == CURLE_OK) return Begin() ? transfer_ : nullptr;
    // What the answer said is kept even when libcurl refused it, such as a length that is no number.
    if (!begun_) transfer_->SetHeaders(std::move(headers_));
    // Does nothing if the transfer has already ended, so an error such as "HTTP status 404" is not
    // replaced by libcurl's write error.
    transfer_->Fail(errorText_.front() != '\0' ? errorText_.data() : curl_easy_strerror(result));
    return nullptr;
  }

 private:
  // curl_easy_setopt is variadic, so numbers must already be of type long, hence 0L, 1L and the
  // long constants.
  template <class Value>
  bool Set(CURLoption option, Value value) {
    return curl_easy_setopt(easy_, option, value) == CURLE_OK;
  }

  bool Configure() {
    return Set(CURLOPT_URL, EscapeBlanks(transfer_->Url()).c_str()) &&
           Set(CURLOPT_NOBODY, transfer_->WantsBody() ? 0L : 1L) && Set(CURLOPT_PROTOCOLS_STR, kProtocols) &&
           Set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) && Set(CURLOPT_FOLLOWLOCATION, 1L) &&
           Set(CURLOPT_MAXREDIRS, kMaxRedirects) && Set(CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds) &&
           Set(CURLOPT_TCP_KEEPALIVE, 1L) && Set(CURLOPT_NOSIGNAL, 1L) &&
           Set(CURLOPT_QUICK_EXIT, 1L) &&  // Neither an abort nor quitting waits for a name server.
           Set(CURLOPT_USERAGENT, "Pulselane") && Set(CURLOPT_ERRORBUFFER, errorText_.data()) &&
           Set(CURLOPT_WRITEFUNCTION, &Exchange::Write) && Set(CURLOPT_WRITEDATA, this) &&
           Set(CURLOPT_HEADERFUNCTION, &Exchange::ReadHeader) && Set(CURLOPT_HEADERDATA, this);
  }

  /// Keeps the headers of the latest answer: a redirect's are dropped when the next answer's status line comes.
  static std::size_t ReadHeader(char* data, std::size_t, std::size_t size, void* self) {
    auto& headers = static_cast<Exchange*>(self)->headers_;
    const std::string_view line(data, size);
    if (line.starts_with("HTTP/")) {
      headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      // "Content-Type: audio/ogg" is kept under "content-type", and a repeated name keeps its last
      // value.
      headers.insert_or_assign(ToLower(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    }
    return size;
  }

  static std::size_t Write(char* data, std::size_t, std::size_t size, void* self) {
    auto& exchange = *static_cast<Exchange*>(self);
    // A return value other than size makes libcurl end the exchange with an error, which reaches
    // Finish.
    return exchange.Begin() && exchange.transfer_->Receive({data, size}) ? size : CURL_WRITEFUNC_ERROR;
  }

  /// Looks at the final answer's head, once. The body of an error never reaches the handler.
  bool Begin() {
    if (std::exchange(begun_, true)) return true;
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    transfer_->SetStatus(static_cast<int>(status));
    transfer_->SetHeaders(std::move(headers_));
    if (IsSuccess(transfer_->Status())) return transfer_->Begin(length);
    transfer_->Fail(fmt::format("HTTP status {}", status));
    return false;
  }

  CURLM* const multi_;
  CURL* const easy_ = curl_easy_init();
  const std::shared_ptr<Transfer> transfer_;
  std::array<char, CURL_ERROR_SIZE> errorText_{};
  Transfer::Headers headers_;
  bool begun_ = false;
};

/// libcurl's process-wide state and one multi handle.
class CurlSession {
 public:
  CurlSession() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw IoError("libcurl cannot be started.");
    multi_ = curl_multi_init();
  }
  CurlSession(const CurlSession&) = delete;
  CurlSession& operator=(const CurlSession&) = delete;
  ~CurlSession() {
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  CURLM* Multi() const { return multi_; }

 private:
  CURLM* multi_;
};

}  // namespace

class HttpClient::Worker {
 public:
  explicit Worker(ArrivalHandler onArrival) : onArrival_(std::move(onArrival)) {}

  void Start(std::shared_ptr<Transfer> transfer) {
    const std::scoped_lock lock(mutex_);
    waiting_.push_back(std::move(transfer));
    Wake();
  }

  // May be called from any thread, and a wakeup sent while no poll is waiting makes the next one
  // return at once, so none is lost.
  void Wake() { curl_multi_wakeup(curl_.Multi()); }

 private:
  void Run(const std::stop_token& stop) {
    // Without this wakeup, the join on destruction could wait for up to 60 seconds, until the poll
    // times out.
    const std::stop_callback wakeToStop(stop, [this] { Wake(); });
    while (!stop.stop_requested()) {
      AdoptWaiting();
      exchanges_.remove_if([](const Exchange& exchange) { return exchange.HasEnded(); });
      int running = 0;
      curl_multi_perform(curl_.Multi(), &running);
      CollectFinished();
      curl_multi_poll(curl_.Multi(), nullptr, 0, kIdleWaitMs, nullptr);
    }
  }

  void AdoptWaiting() {
    const std::scoped_lock lock(mutex_);
    for (auto& transfer : waiting_) exchanges_.emplace_back(curl_.Multi(), std::move(transfer));
    waiting_.clear();
  }

  void CollectFinished() {
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(curl_.Multi(), &left)) {
      const auto exchange =
          std::ranges::find_if(exchanges_, [&](const Exchange& each) { return each.Uses(message->easy_handle); });
      if (auto arrived = exchange->Finish(message->data.result)) onArrival_(std::move(arrived));
      // Comes last, as the message is no longer valid once its handle leaves the multi handle.
      exchanges_.erase(exchange);
    }
  }

  const ArrivalHandler onArrival_;
  CurlSession curl_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<Transfer>> waiting_;
  std::list<Exchange> exchanges_;
  // Declared last: the thread starts once the other members exist, and is stopped and joined
  // before they go. exchanges_ then goes before curl_, whose multi handle its destructors still
  // use.
  std::jthread thread_{[this](const std::stop_token& stop) { Run(stop); }};
};

HttpClient::HttpClient(ArrivalHandler onArrival) : worker_(std::make_unique<Worker>(std::move(onArrival))) {}

// Defaulted here, where Worker is a complete type, as unique_ptr needs.
HttpClient::~HttpClient() = default;

void HttpClient::Start(std::shared_ptr<Transfer> transfer) { worker_->Start(std::move(transfer)); }

void HttpClient::DropEnded() { worker_->Wake(); }

}  // namespace pulselane
