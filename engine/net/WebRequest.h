#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/host/AsyncOperation.h"
#include "engine/net/DownloadHandler.h"

namespace pulselane {

class Transfer;

/// Whether an address starts with "http://" or "https://", in any letter case.
bool IsWebAddress(std::string_view address);

/// What keeps an address from being a usable web address: one that `IsWebAddress` accepts, whose authority names a
/// host and, if it names one, a port from 1 to 65535. Empty for a usable one.
std::string WebAddressFault(std::string_view address);

/// One GET or HEAD request, under way from the moment it is made. Main thread only.
///
/// An "http:" or "https:" address goes to the network. A "file:" address or a plain path is read from the disk, as it
/// is written; a relative one from the streaming-asset folder. Waiting for a request never throws: ask `Failed()`.
class WebRequest final : public AsyncOperation {
 public:
  /// Collects the body for `Text()`.
  static std::shared_ptr<WebRequest> Get(const std::string& url);
  static std::shared_ptr<WebRequest> Get(const std::string& url, std::shared_ptr<DownloadHandler> handler);
  /// Decodes the body on the pool, for `GetAsset<T>()`: `Get<Texture>(url)`, `Get<AudioClip>(url)`.
  template <std::derived_from<Asset> T>
  static std::shared_ptr<WebRequest> Get(const std::string& url) {
    return Get(url, std::make_shared<AssetDownloadHandler>(TypeOf<T>()));
  }
  static std::shared_ptr<WebRequest> Head(const std::string& url);

  const std::string& Url() const;
  /// What awaiting the request gives.
  std::shared_ptr<WebRequest> Result() { return SharedFrom(this); }

  /// Makes the request fail; its handler discards what it has before this returns. False when it is too late for that.
  bool Abort();

  /// Negative until, and unless, the other side has announced it.
  std::int64_t ContentLength() const;
  std::int64_t DownloadedBytes() const;
  float Progress() const override;

  // These are false, zero or empty until the request is done.
  bool Failed() const { return !ErrorMessage().empty(); }
  /// The server answered, but not with a success.
  bool IsHttpError() const;
  /// Any other failure: no connection, a cut-off body, a missing file, a body that the handler refused, an abort.
  bool IsNetworkError() const { return Failed() && !IsHttpError(); }
  /// Names the address.
  const std::string& ErrorMessage() const;
  int ResponseCode() const;
  /// A header of the answer, whatever the case of its name; none when it is missing or the request is not done.
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  /// The body as text or bytes, when it was collected.
  const std::string& Text() const;
  template <std::derived_from<Asset> T>
  std::shared_ptr<T> GetAsset() const {
    return std::dynamic_pointer_cast<T>(DecodedAsset());
  }

 private:
  friend class Network;

  WebRequest(const std::string& url, std::shared_ptr<DownloadHandler> handler);

  static std::shared_ptr<WebRequest> Send(const std::string& url, std::shared_ptr<DownloadHandler> handler);
  std::shared_ptr<Asset> DecodedAsset() const;

  const std::shared_ptr<DownloadHandler> handler_;
  const std::shared_ptr<Transfer> transfer_;
};

}  // namespace pulselane
