/*
 * Stores position, rotation and scale relative to the parent, and derives the world values by
 * walking up the parents. Setters write the local values and call `MarkStale`; `UpdateMatrix`
 * later rebuilds the cached matrix. `Link` and `Unlink` keep the hierarchy, in which `Siblings`
 * gives the list that holds a transform: the parent's children or the scene's roots. `SetParent`
 * builds on these, then refreshes activity and notifies the components.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Error.h"
#include "engine/scene/Scene.h"

namespace pulselane {
namespace {

Vector3 DivideOrZero(const Vector3& value, const Vector3& divisor) {
  // With a bool vector, `glm::mix` selects instead of blending, so the infinity or NaN of a zero
  // axis is dropped: (6, 4, 2) by (2, 0, 1) gives (3, 0, 2).
  return glm::mix(value / divisor, Vector3(0), glm::equal(divisor, Vector3(0)));
}

}  // namespace

void Transform::Describe(TypeBuilder<Transform>& type) {
  type.Base<Component>()
      .Property("LocalPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
      .Property("LocalRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
      .Property("LocalScale", &Transform::LocalScale, &Transform::SetLocalScale)
      .Property("LocalEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, NotCloned())
      .Property("Position", &Transform::Position, &Transform::SetPosition, NotCloned())
      .Property("Rotation", &Transform::Rotation, &Transform::SetRotation, NotCloned())
      .Property("Parent", &Transform::Parent)
      .Property("ChildCount", &Transform::ChildCount)
      .Method("SetParent", &Transform::SetParent)
      .Method("GetChild", &Transform::GetChild)
      .Method("Find", &Transform::Find);
}

void Transform::SetLocalPosition(const Vector3& position) {
  if (position == localPosition_) return;
  localPosition_ = position;
  MarkStale();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  localRotation_ = rotation;
  MarkStale();
}

void Transform::SetLocalScale(const Vector3& scale) {
  localScale_ = scale;
  MarkStale();
}

void Transform::SetPosition(const Vector3& position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& rotation) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

// Multiplies axis by axis and leaves the rotations between the levels out of account.
Vector3 Transform::WorldScale() const { return parent_ ? parent_->WorldScale() * localScale_ : localScale_; }

void Transform::SetWorldPlacement(const Placement& placement) {
  SetPosition(placement.Position);
  SetRotation(placement.Rotation);
  // Below a parent with zero scale on an axis, no local scale can restore the old one, so that
  // axis becomes 0.
  SetLocalScale(parent_ ? DivideOrZero(placement.Scale, parent_->WorldScale()) : placement.Scale);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  // Undoes `UpdateMatrix` in reverse: position, rotation, scale. With position 10, scale 2 and no
  // rotation, 16 becomes 3. The conjugate is the inverse only while the rotation has unit length.
  return DivideOrZero(glm::conjugate(localRotation_) * (inParent - localPosition_), localScale_);
}

void Transform::SetParent(const Handle<Transform>& parent, bool keepWorldPlacement) {
  Transform* const newParent = parent.GetOptional();
  SceneObject& object = Owner();
  if (newParent == parent_ || object.dying_) return;
  // `IsChildOf` also holds for the transform itself, so this refuses both a cycle and being one's
  // own parent.
  if (newParent && newParent->IsChildOf(*this)) throw ArgumentError("'" + Name() + "' cannot go below itself.");
  // The two kinds have different owners, and reparenting does not transfer ownership. A null
  // parent means the scene's roots, so a prototype's part cannot be detached either.
  if (object.IsPrototype() != (newParent && newParent->Owner().IsPrototype())) {
    throw InvalidOperationError("'" + Name() + "' cannot move between a template and the scene.");
  }

  // Has to be read while the old parent is still linked.
  const Placement placement = WorldPlacement();
  Transform* const oldParent = parent_;
  Unlink();
  Link(newParent);
  if (keepWorldPlacement) SetWorldPlacement(placement);

  // Hooks start only here, when the new links are complete.
  object.RefreshActive();
  object.Notify(&Component::OnParentChanged);
  SceneObject::NotifyChildrenChanged(oldParent);
  SceneObject::NotifyChildrenChanged(newParent);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  return this == &ancestor || (parent_ && parent_->IsChildOf(ancestor));
}

Handle<Transform> Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    throw ArgumentOutOfRangeError(fmt::format("'{}' has no child {}.", Name(), index));
  }
  return children_[index];
}

Handle<Transform> Transform::Find(std::string_view path) const {
  if (path.empty()) return const_cast<Transform*>(this);
  const std::string_view name = path.substr(0, path.find('/'));
  // For "a/b" this is "b". For "a" the start is clamped to the length, because `substr` throws
  // beyond it, and the empty rest makes the child return itself.
  const std::string_view rest = path.substr(std::min(name.size() + 1, path.size()));
  if (name == "..") return parent_ ? parent_->Find(rest) : nullptr;
  for (const Transform* child : children_) {
    if (child->Name() != name) continue;
    // If the rest is not found below this child, the search goes on to later siblings of the same
    // name.
    if (auto found = child->Find(rest)) return found;
  }
  return nullptr;
}

int Transform::SiblingIndex() const {
  return static_cast<int>(std::ranges::find(Siblings(), this) - Siblings().begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  // Nothing is erased for the root of a prototype, which is in no list. Otherwise the index now
  // counts among the remaining siblings: 9 among three is clamped to 2, the last place.
  if (std::erase(siblings, this) == 0) return;
  siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
  SceneObject::NotifyChildrenChanged(parent_);
}

std::vector<Transform*>& Transform::Siblings() const { return parent_ ? parent_->children_ : Scene::Get().roots_; }

void Transform::Link(Transform* parent) {
  parent_ = parent;
  if (parent || !Owner().IsPrototype()) Siblings().push_back(this);
  MarkStale();
  FitToParent();
}

// Leaves the transform in no list and its matrix unmarked, so it must be followed by `Link` unless
// the object is being destroyed.
void Transform::Unlink() {
  if (parent_ || !Owner().IsPrototype()) std::erase(Siblings(), this);
  parent_ = nullptr;
}

// A stale transform has only stale descendants, so moving something repeatedly walks its tree once.
void Transform::MarkStale() {
  if (std::exchange(stale_, true)) return;
  for (Transform* child : children_) child->MarkStale();
}

void Transform::UpdateMatrix() const {
  Matrix4 local = glm::mat4_cast(localRotation_);
  // Scaling the columns of the rotation applies scale before rotation; the fourth column then adds
  // the position.
  for (int axis = 0; axis < 3; ++axis) local[axis] *= localScale_[axis];
  local[3] = Vector4(localPosition_, 1);
  localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
  stale_ = false;
}

}  // namespace pulselane
