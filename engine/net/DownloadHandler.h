#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pulselane {

class Asset;
class AssetFormat;
class Type;

/// Takes the body of one web request, chunk by chunk. It is called on worker threads, one call at a time, and never
/// sees the body of an HTTP error. What it throws fails the request.
class DownloadHandler {
 public:
  static constexpr size_t kMaxChunkSize = 8192;

  virtual ~DownloadHandler() = default;

  /// `contentLength` is only what the other side claims, and negative when it claims nothing.
  virtual void BeginContent(std::int64_t /*contentLength*/) {}
  virtual void ReceiveData(std::string_view chunk) = 0;
  /// The whole body has arrived from `url`. Runs on the pool, so this is the place for slow work.
  virtual void CompleteContent(const std::string& /*url*/) {}
  /// The request has failed or was aborted. No call follows.
  virtual void DiscardContent() noexcept {}
};

/// Collects the body in memory, to be read as text or bytes once the request is done.
class BufferDownloadHandler : public DownloadHandler {
 public:
  /// A body of more than `maxSize` bytes fails the request, so that one without an end cannot use up the memory.
  explicit BufferDownloadHandler(size_t maxSize = SIZE_MAX) : maxSize_(maxSize) {}

  const std::string& Data() const { return data_; }

  void BeginContent(std::int64_t contentLength) override;
  void ReceiveData(std::string_view chunk) override;
  void DiscardContent() noexcept override { TakeData(); }

 protected:
  std::string TakeData();

 private:
  const size_t maxSize_;
  std::string data_;
};

/// Decodes the body into an asset of a type that has an `AssetFormat`: a texture, a sprite, an audio clip.
class AssetDownloadHandler final : public BufferDownloadHandler {
 public:
  explicit AssetDownloadHandler(const Type& type);

  /// Null unless the request has succeeded.
  const std::shared_ptr<Asset>& GetAsset() const { return asset_; }

  void CompleteContent(const std::string& url) override;

 private:
  const AssetFormat* format_;
  std::shared_ptr<Asset> asset_;
};

}  // namespace pulselane
