#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/json/Json.h"
#include "base/reflection/Type.h"

namespace pulselane {

class Asset;

/// Gives the asset with this key, or null when there is none.
using AssetFinder = std::function<std::shared_ptr<Asset>(const std::string& key, const Type& type)>;
/// Gives the scene object or component at this path, or throws.
using EntityFinder = std::function<Any(const std::string& path, const Type& type)>;
/// Is told of each asset that a document refers to.
using AssetKeyVisitor = std::function<void(const std::string& key, const Type& type)>;

/// Sets described members from the values of docs/templates.md.
class MemberReader {
 public:
  /// Without `findEntity`, handles can only be null.
  explicit MemberReader(AssetFinder findAsset, EntityFinder findEntity = {})
      : findAsset_(std::move(findAsset)), findEntity_(std::move(findEntity)) {}

  /// Sets them in the order written. Throws `FormatError`, naming the member.
  void SetMembers(Any& target, const Type& type, const Json& members) const;

  /// Visits the keys that reading `value` as a `type` would ask for, passing over whatever is malformed.
  static void ForEachAssetKey(const Json& value, const Type& type, const AssetKeyVisitor& visit);

 private:
  void SetMember(Any& target, const FieldInfo& field, const Json& value) const;
  Any Read(const Json& value, const Type& type) const;
  Any ReadAsset(const std::string& key, const Type& type) const;
  Any ReadCollection(const Json& value, const Type& type) const;

  AssetFinder findAsset_;
  EntityFinder findEntity_;
};

}  // namespace pulselane
