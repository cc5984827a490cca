#include "base/bundles/BundleManifest.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/crypto/Crypto.h"
#include "base/files/Files.h"
#include "base/json/Json.h"
#include "base/text/Strings.h"

namespace pulselane {
namespace {

constexpr std::size_t kSha256Digits = 64;
/// A bundle is held in memory while it is used.
constexpr std::int64_t kMaxBundleSize = 1 << 30;

/// Safe both as a file's name and as the end of an address.
bool IsPlainName(std::string_view name) {
  const auto isPlain = [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '-' || c == '.'; };
  return !name.empty() && std::ranges::all_of(name, isPlain);
}

bool IsSha256(std::string_view text) {
  return text.size() == kSha256Digits && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

BundleInfo ReadBundle(const Json& json) {
  BundleInfo bundle{json.At("name").AsString(), json.At("size").AsLong(), json.At("sha256").AsString()};
  if (!IsPlainName(bundle.Name)) throw FormatError(fmt::format("\"{}\" cannot name a bundle.", bundle.Name));
  if (bundle.Size < 0 || bundle.Size > kMaxBundleSize || !IsSha256(bundle.Sha256)) {
    throw FormatError(fmt::format("\"{}\" has a bad size or checksum.", bundle.Name));
  }
  for (const Json& file : json.At("files").AsArray()) {
    const std::string& name = bundle.Files.emplace_back(file.AsString());
    if (!StaysInsideFolder(name)) throw FormatError(fmt::format("\"{}\" leads out of its bundle.", name));
  }
  return bundle;
}

}  // namespace

std::string BundleInfo::FileName() const { return fmt::format("{}-{}.zip", Name, Sha256); }

bool BundleInfo::Matches(std::string_view bytes) const {
  return std::ssize(bytes) == Size && ToHex(pulselane::Sha256(AsBytes(bytes))) == Sha256;
}

BundleManifest BundleManifest::Parse(std::string_view text) {
  try {
    const Json json = Json::Parse(text);
    BundleManifest manifest{json.At("version").AsString()};
    for (const Json& bundle : json.At("bundles").AsArray()) manifest.Bundles.push_back(ReadBundle(bundle));
    return manifest;
  } catch (const Error& error) {
    throw FormatError(fmt::format("Invalid bundle manifest: {}", error.what()));
  }
}

std::string BundleManifest::Write() const {
  Json::Array bundles;
  for (const BundleInfo& bundle : Bundles) {
    bundles.emplace_back(Json::Object{{"name", bundle.Name},
                                      {"size", bundle.Size},
                                      {"sha256", bundle.Sha256},
                                      {"files", Json::Array(bundle.Files.begin(), bundle.Files.end())}});
  }
  return Json(Json::Object{{"version", Version}, {"bundles", std::move(bundles)}}).Write(JsonStyle::Pretty);
}

std::string BundleManifest::FileName(std::string_view name) {
  if (!IsPlainName(name)) throw ArgumentError(fmt::format("\"{}\" cannot name a bundle manifest.", name));
  return fmt::format("{}.json", name);
}

}  // namespace pulselane
