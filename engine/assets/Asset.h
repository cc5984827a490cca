#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Bytes.h"
#include "base/files/Files.h"
#include "base/reflection/Type.h"

namespace pulselane {

/// Data that is loaded by key and shared: it lives for as long as anything uses it.
class Asset : public Object {
 public:
  static void Describe(TypeBuilder<Asset>& type) { type.Property("Name", &Asset::Name, &Asset::SetName); }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  std::string ToString() const override { return name_; }

 private:
  std::string name_;
};

/// Marks an asset type that has a file format of its own. Other assets are read from JSON, member by member.
class AssetFormat : public Attribute {
 public:
  /// Runs on the pool, so it touches nothing shared. Throws for a damaged file.
  using Decoder = std::shared_ptr<Asset> (*)(ByteSpan content);

  /// `extensions` include the dot, and are tried in order. A download of more than `maxSize` bytes fails unread.
  AssetFormat(std::vector<std::string> extensions, Decoder decode, std::size_t maxSize = kMaxReadSize)
      : Extensions(std::move(extensions)), Decode(decode), MaxSize(maxSize) {}

  std::vector<std::string> Extensions;
  Decoder Decode;
  std::size_t MaxSize;
};

}  // namespace pulselane
