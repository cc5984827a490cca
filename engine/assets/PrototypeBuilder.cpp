/*
 * Creates scene objects from nodes in two passes. Populate recurses through the tree, making
 * objects and components at once but only queueing their values; Build then has Assign work
 * through the queue in the order it was filled. The queue points into the JSON, so `root` must
 * stay alive and unchanged until Build returns. ForEachAssetKey walks the same nodes without
 * creating objects and passes over unknown components.
 */
#include "engine/assets/PrototypeBuilder.h"

#include <fmt/format.h>

#include "base/Error.h"
#include "base/reflection/TypeRegistry.h"
#include "engine/assets/DocumentReader.h"
#include "engine/scene/RectTransform.h"

namespace pulselane {
namespace {

std::span<const Json> ChildrenOf(const Json& node) {
  const Json* children = node.Find("children");
  return children ? children->AsArray() : std::span<const Json>();
}

const Type& TransformTypeOf(const Json& node) {
  return node.Find("rect") ? TypeOf<RectTransform>() : TypeOf<Transform>();
}

/// The type that a key of "components" names; "Image#2" is a second `Image`.
const Type* FindComponentType(std::string_view key) {
  // Without a '#', find gives npos and substr keeps the whole key.
  const Type* type = TypeRegistry::Get().Find(key.substr(0, key.find('#')));
  return type && type->IsAssignableTo(TypeOf<Component>()) ? type : nullptr;
}

Any FindEntity(const SceneObject& origin, const std::string& path, const Type& type) {
  Handle<SceneObject> object = origin.Find(path);
  if (!object) throw FormatError(fmt::format("There is no node at \"{}\".", path));
  // A request for the object itself is answered before any component is looked up.
  if (type.Is<SceneObject>()) return object;
  if (Handle<Component> component = object->GetComponent(type)) return component;
  throw FormatError(fmt::format("The node at \"{}\" has no {}.", path, type.Name()));
}

}  // namespace

std::shared_ptr<SceneObject> PrototypeBuilder::Build(const Json& root, std::string key, AssetFinder findAsset) {
  PrototypeBuilder builder(std::move(key), std::move(findAsset));
  auto prototype = SceneObject::CreatePrototype(root.At("name").AsString(), TransformTypeOf(root));
  builder.Populate(*prototype, root, "");
  for (const Assignment& assignment : builder.assignments_) builder.Assign(assignment);
  return prototype;
}

void PrototypeBuilder::ForEachAssetKey(const Json& node, const AssetKeyVisitor& visit) {
  if (const Json* components = node.Find("components"); components && components->IsObject()) {
    for (const auto& [name, members] : components->AsObject()) {
      if (const Type* type = FindComponentType(name)) MemberReader::ForEachAssetKey(members, *type, visit);
    }
  }
  for (const Json& child : ChildrenOf(node)) ForEachAssetKey(child, visit);
}

void PrototypeBuilder::Populate(SceneObject& object, const Json& node, const std::string& path) {
  const Json* use = node.Find("use");
  // The origin is added for error messages only; children extend the plain `path`, so the suffix
  // never ends up inside a longer path.
  const std::string place = use ? fmt::format("{} (from {}.json)", path, use->AsString()) : path;
  for (const auto& [name, value] : node.AsObject()) {
    try {
      Apply(object, name, value, place);
    } catch (const Error& error) {
      ThrowDocumentError(key_, place, fmt::format("\"{}\": {}", name, error.what()));
    }
  }
  // The recursion stays outside the try above, so an error from a child is not wrapped again by
  // each of its parents.
  for (const Json& child : ChildrenOf(node)) {
    const std::string& name = child.At("name").AsString();
    Populate(*SceneObject::Create(name, object.GetTransform(), TransformTypeOf(child)), child, ChildPath(path, name));
  }
}

void PrototypeBuilder::Apply(SceneObject& object, const std::string& name, const Json& value,
                             const std::string& place) {
  if (name == "active") {
    object.SetActive(value.AsBool());
  } else if (name == "layer") {
    object.SetLayer(value.IsString() ? SceneObject::LayerOf(value.AsString()) : value.AsInt());
  } else if (name == "tag") {
    object.SetTag(value.AsString());
  } else if (name == "transform" || name == "rect") {
    // The transform already exists, but its members wait in the queue like those of the
    // components.
    assignments_.push_back({object.GetTransform(), &value, place});
  } else if (name == "components") {
    for (const auto& [typeName, members] : value.AsObject()) {
      const Type* type = FindComponentType(typeName);
      if (!type) throw FormatError(fmt::format("No module lists a component called {}.", typeName));
      // A component set to null is not added, though its name must still be a known type.
      if (!members.IsNull()) assignments_.push_back({object.AddComponent(*type), &members, place});
    }
  } else if (name != "name" && name != "use" && name != "children") {
    // The three excluded keys are dealt with by Populate and Build, so they pass through silently
    // here.
    throw FormatError("A node has no such key.");
  }
}

void PrototypeBuilder::Assign(const Assignment& assignment) const {
  const SceneObject& owner = *assignment.Target->GetSceneObject();
  // Paths are resolved from the object that owns the component being filled, not from the root of
  // the tree.
  const MemberReader reader(findAsset_,
                            [&](const std::string& path, const Type& type) { return FindEntity(owner, path, type); });
  try {
    Any target = assignment.Target;
    reader.SetMembers(target, assignment.Target->GetType(), *assignment.Members);
  } catch (const Error& error) {
    ThrowDocumentError(key_, assignment.Place, error.what());
  }
}

}  // namespace pulselane
