/*
 * Collects a body in memory under a size limit and, for assets, decodes it with the format found
 * among the type's attributes once it is complete.
 */
#include "engine/net/DownloadHandler.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <fmt/format.h>

#include "base/Error.h"
#include "engine/assets/Asset.h"

namespace pulselane {
namespace {

/// How far a claimed length is believed before the bytes have come.
constexpr std::int64_t kMaxReserve = 32 << 20;

}  // namespace

void BufferDownloadHandler::BeginContent(std::int64_t contentLength) {
  // What is bound to be too large fails before it is read.
  if (contentLength > 0 && static_cast<std::uint64_t>(contentLength) > maxSize_) {
    throw FormatError(fmt::format("The body is larger than {} bytes", maxSize_));
  }
  // A negative length, meaning unknown, reserves nothing, and a huge claim at most 32 MiB; beyond
  // that the string grows as data comes.
  data_.reserve(static_cast<size_t>(std::clamp<std::int64_t>(contentLength, 0, kMaxReserve)));
}

void BufferDownloadHandler::ReceiveData(std::string_view chunk) {
  // data_ never exceeds maxSize_, so this difference cannot wrap, whereas a sum of the two sizes
  // could.
  if (chunk.size() > maxSize_ - data_.size())
    throw FormatError(fmt::format("The body is larger than {} bytes", maxSize_));
  data_ += chunk;
}

std::string BufferDownloadHandler::TakeData() { return std::exchange(data_, {}); }

namespace {

const AssetFormat& FormatOf(const Type& type) {
  const auto* format = type.Attributes().Find<AssetFormat>();
  if (!format) throw ArgumentError(type.Name() + " has no file format of its own.");
  return *format;
}

}  // namespace

AssetDownloadHandler::AssetDownloadHandler(const Type& type)
    : BufferDownloadHandler(FormatOf(type).MaxSize), format_(&FormatOf(type)) {}

void AssetDownloadHandler::CompleteContent(const std::string& url) {
  asset_ = format_->Decode(AsBytes(TakeData()));
  // The last part of the address without its extension, so a path ending in songs/intro.ogg gives
  // intro.
  asset_->SetName(std::filesystem::path(url).stem());
}

}  // namespace pulselane
