#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/scene/GameObjectExtension.h"
#include "framework/services/scene/Vector3Extension.h"

/// Placing and searching. The templates act on the transform of a component or scene object; the setters among them
/// return their first argument, so that calls chain.
namespace pulselane::TransformExtension {

template <class T>
Vector3 GetPosition(const Handle<T>& self) {
  return self->GetTransform()->Position();
}

template <class T>
Vector3 GetLocalPosition(const Handle<T>& self) {
  return self->GetTransform()->LocalPosition();
}

template <class T>
Quaternion GetRotation(const Handle<T>& self) {
  return self->GetTransform()->Rotation();
}

template <class T>
Quaternion GetLocalRotation(const Handle<T>& self) {
  return self->GetTransform()->LocalRotation();
}

template <class T>
Vector3 GetLocalScale(const Handle<T>& self) {
  return self->GetTransform()->LocalScale();
}

/// The scale in the world, under each of its names.
inline constexpr auto GetWorldScale = [](const auto& self) -> Vector3 { return self->GetTransform()->WorldScale(); };
inline constexpr auto GetScale = GetWorldScale;
inline constexpr auto GetGlobalScale = GetWorldScale;
inline constexpr auto GetLossyScale = GetWorldScale;

template <class T>
Handle<T> Position(const Handle<T>& self, const Vector3& position) {
  self->GetTransform()->SetPosition(position);
  return self;
}

template <class T>
Handle<T> Position(const Handle<T>& self, float x, float y, float z) {
  return Position(self, Vector3(x, y, z));
}

template <class T>
Handle<T> Position(const Handle<T>& self, float x, float y) {
  return Position(self, x, y, GetPosition(self).z);
}

template <class T>
Handle<T> PositionX(const Handle<T>& self, float x) {
  return Position(self, Vector3Extension::SetX(GetPosition(self), x));
}

template <class T>
Handle<T> PositionY(const Handle<T>& self, float y) {
  return Position(self, Vector3Extension::SetY(GetPosition(self), y));
}

template <class T>
Handle<T> PositionZ(const Handle<T>& self, float z) {
  return Position(self, Vector3Extension::SetZ(GetPosition(self), z));
}

template <class T>
Handle<T> PositionX(const Handle<T>& self, const std::function<float(float)>& xSetter) {
  return PositionX(self, xSetter(GetPosition(self).x));
}

template <class T>
Handle<T> PositionY(const Handle<T>& self, const std::function<float(float)>& ySetter) {
  return PositionY(self, ySetter(GetPosition(self).y));
}

template <class T>
Handle<T> PositionZ(const Handle<T>& self, const std::function<float(float)>& zSetter) {
  return PositionZ(self, zSetter(GetPosition(self).z));
}

template <class T>
Handle<T> PositionIdentity(const Handle<T>& self) {
  return Position(self, Vector3(0));
}

template <class T>
Handle<T> LocalPosition(const Handle<T>& self, const Vector3& position) {
  self->GetTransform()->SetLocalPosition(position);
  return self;
}

template <class T>
Handle<T> LocalPosition(const Handle<T>& self, float x, float y, float z) {
  return LocalPosition(self, Vector3(x, y, z));
}

template <class T>
Handle<T> LocalPosition(const Handle<T>& self, float x, float y) {
  return LocalPosition(self, x, y, GetLocalPosition(self).z);
}

template <class T>
Handle<T> LocalPositionX(const Handle<T>& self, float x) {
  return LocalPosition(self, Vector3Extension::SetX(GetLocalPosition(self), x));
}

template <class T>
Handle<T> LocalPositionY(const Handle<T>& self, float y) {
  return LocalPosition(self, Vector3Extension::SetY(GetLocalPosition(self), y));
}

template <class T>
Handle<T> LocalPositionZ(const Handle<T>& self, float z) {
  return LocalPosition(self, Vector3Extension::SetZ(GetLocalPosition(self), z));
}

template <class T>
Handle<T> LocalPositionIdentity(const Handle<T>& self) {
  return LocalPosition(self, Vector3(0));
}

template <class T>
Handle<T> LocalScale(const Handle<T>& self, const Vector3& scale) {
  self->GetTransform()->SetLocalScale(scale);
  return self;
}

template <class T>
Handle<T> LocalScale(const Handle<T>& self, float x, float y, float z) {
  return LocalScale(self, Vector3(x, y, z));
}

template <class T>
Handle<T> LocalScale(const Handle<T>& self, float x, float y) {
  return LocalScale(self, x, y, GetLocalScale(self).z);
}

template <class T>
Handle<T> LocalScale(const Handle<T>& self, float xyz) {
  return LocalScale(self, Vector3(xyz));
}

template <class T>
Handle<T> LocalScaleX(const Handle<T>& self, float x) {
  return LocalScale(self, Vector3Extension::SetX(GetLocalScale(self), x));
}

template <class T>
Handle<T> LocalScaleY(const Handle<T>& self, float y) {
  return LocalScale(self, Vector3Extension::SetY(GetLocalScale(self), y));
}

template <class T>
Handle<T> LocalScaleZ(const Handle<T>& self, float z) {
  return LocalScale(self, Vector3Extension::SetZ(GetLocalScale(self), z));
}

template <class T>
Handle<T> LocalScaleIdentity(const Handle<T>& self) {
  return LocalScale(self, Vector3(1));
}

template <class T>
Handle<T> Rotation(const Handle<T>& self, const Quaternion& rotation) {
  self->GetTransform()->SetRotation(rotation);
  return self;
}

template <class T>
Handle<T> RotationIdentity(const Handle<T>& self) {
  return Rotation(self, Quaternion());
}

template <class T>
Handle<T> LocalRotation(const Handle<T>& self, const Quaternion& rotation) {
  self->GetTransform()->SetLocalRotation(rotation);
  return self;
}

template <class T>
Handle<T> LocalRotationIdentity(const Handle<T>& self) {
  return LocalRotation(self, Quaternion());
}

template <class T>
Handle<T> Identity(const Handle<T>& self) {
  return LocalScaleIdentity(RotationIdentity(PositionIdentity(self)));
}

template <class T>
Handle<T> LocalIdentity(const Handle<T>& self) {
  return LocalScaleIdentity(LocalRotationIdentity(LocalPositionIdentity(self)));
}

/// Keeps the place in the world. An empty parent makes it a root.
template <class T>
Handle<T> Parent(const Handle<T>& self, const Handle<Component>& parentComponent) {
  self->GetTransform()->SetParent(parentComponent ? parentComponent->GetTransform() : nullptr);
  return self;
}

template <class T>
Handle<T> AsRootTransform(const Handle<T>& self) {
  return Parent(self, nullptr);
}

template <class T>
Handle<T> AsFirstSibling(const Handle<T>& self) {
  self->GetTransform()->SetAsFirstSibling();
  return self;
}

template <class T>
Handle<T> AsLastSibling(const Handle<T>& self) {
  self->GetTransform()->SetAsLastSibling();
  return self;
}

template <class T>
Handle<T> SiblingIndex(const Handle<T>& self, int index) {
  self->GetTransform()->SetSiblingIndex(index);
  return self;
}

/// The children go at the end of the frame.
template <class T>
Handle<T> DestroyAllChild(const Handle<T>& self) {
  for (Transform* child : self->GetTransform()->Children()) Destroy(child->GetSceneObject());
  return self;
}

template <class T>
Handle<T> ShowChildTransByPath(const Handle<T>& self, std::string_view path) {
  GameObjectExtension::ActiveShow(self->GetTransform()->Find(path));
  return self;
}

template <class T>
Handle<T> HideChildTransByPath(const Handle<T>& self, std::string_view path) {
  GameObjectExtension::ActiveHide(self->GetTransform()->Find(path));
  return self;
}

/// Makes `parent` the parent, and puts the transform exactly on it.
void SetParentIdentically(const Handle<Transform>& transform, const Handle<Transform>& parent);
/// Takes over the parent and the local placement of `from`.
void CopyDataFromTrans(const Handle<Transform>& transform, const Handle<Transform>& from);

/// Whether the case of a name matters to a search.
enum class StringComparison { Ordinal, OrdinalIgnoreCase };

/// `Transform::Find`, with "." as a further separator.
Handle<Transform> FindByPath(const Handle<Transform>& transform, std::string_view path);
/// The first descendant of that name. A transform's children are all tried before anything below them.
Handle<Transform> FindInAllChild(const Handle<Component>& component, std::string_view name);
/// The same search for a path, which may start at any depth.
Handle<Transform> SeekTrans(const Handle<Transform>& transform, std::string_view uniqueName);
/// The transform itself or the first descendant that fits, depth first. The form with a predicate logs its hit.
Handle<Transform> FindChildRecursion(const Handle<Transform>& parent, std::string_view name,
                                     StringComparison comparison = StringComparison::Ordinal);
Handle<Transform> FindChildRecursion(const Handle<Transform>& parent,
                                     const std::function<bool(const Handle<Transform>&)>& predicate);

/// Visits the transform and every descendant, each before its own descendants.
void ActionRecursion(const Handle<Transform>& parent, const std::function<void(const Handle<Transform>&)>& action);
/// Replaces `result` with a new list of the descendants, in that same order.
void GetAllChildRecursion(const Handle<Transform>& parent, std::vector<Handle<Transform>>& result);

Handle<Transform> GetRootParent(const Handle<Transform>& transform);
/// The names from the top down to the transform, joined by "/".
std::string GetPathFromRoot(const Handle<Transform>& transform);
/// The same from below `root`, or from the top when `root` is no ancestor.
std::string GetPathFromTarget(const Handle<Transform>& transform, const Handle<Transform>& root);

void Example();

}  // namespace pulselane::TransformExtension
