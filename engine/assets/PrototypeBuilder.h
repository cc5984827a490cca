#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/MemberReader.h"
#include "engine/scene/SceneObject.h"

namespace pulselane {

/// Builds the object tree of a node that a `DocumentReader` has spelled out: first all objects and components, then
/// their members, so that a path may lead anywhere in the tree.
class PrototypeBuilder {
 public:
  /// Throws `FormatError`, naming the file of `key` and the node.
  static std::shared_ptr<SceneObject> Build(const Json& root, std::string key, AssetFinder findAsset);

  /// Visits the keys that building would ask for. Any thread may call it.
  static void ForEachAssetKey(const Json& node, const AssetKeyVisitor& visit);

 private:
  /// The members that a component is to get, and where they were written.
  struct Assignment {
    Handle<Component> Target;
    const Json* Members;
    std::string Place;
  };

  PrototypeBuilder(std::string key, AssetFinder findAsset) : key_(std::move(key)), findAsset_(std::move(findAsset)) {}

  void Populate(SceneObject& object, const Json& node, const std::string& path);
  void Apply(SceneObject& object, const std::string& name, const Json& value, const std::string& place);
  void Assign(const Assignment& assignment) const;

  const std::string key_;
  const AssetFinder findAsset_;
  std::vector<Assignment> assignments_;
};

}  // namespace pulselane
