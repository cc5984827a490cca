#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/math/Math.h"
#include "engine/scene/Component.h"

namespace pulselane {

class RectTransform;

/// A scene object's place: in the hierarchy, and in space relative to its parent. Angles are in degrees.
class Transform : public Component {
 public:
  static void Describe(TypeBuilder<Transform>& type);

  const Vector3& LocalPosition() const { return localPosition_; }
  virtual void SetLocalPosition(const Vector3& position);
  const Quaternion& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& rotation);
  const Vector3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& scale);
  Vector3 LocalEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& angles) { SetLocalRotation(FromEuler(angles)); }

  Vector3 Position() const { return LocalToWorld()[3]; }
  void SetPosition(const Vector3& position);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& rotation);

  /// The product of the scales up the hierarchy, which ignores the skew that rotated children get.
  Vector3 WorldScale() const;

  /// Position, rotation and scale together.
  struct Placement {
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale;
  };
  Placement WorldPlacement() const { return {Position(), Rotation(), WorldScale()}; }
  void SetWorldPlacement(const Placement& placement);

  /// Cached until this or a parent moves.
  const Matrix4& LocalToWorld() const {
    if (stale_) UpdateMatrix();
    return localToWorld_;
  }
  Vector3 TransformPoint(const Vector3& local) const { return LocalToWorld() * Vector4(local, 1); }

  /// Along an axis that is scaled to nothing, every point is at zero.
  Vector3 InverseTransformPoint(const Vector3& world) const;

  Handle<Transform> Parent() const { return parent_; }

  /// Makes it the last child of `parent`, or a root. It keeps its place in the world, or else its local values.
  void SetParent(const Handle<Transform>& parent, bool keepWorldPlacement = true);

  /// Whether `ancestor` is this or above it.
  bool IsChildOf(const Transform& ancestor) const;

  int ChildCount() const { return static_cast<int>(children_.size()); }
  Handle<Transform> GetChild(int index) const;

  /// For walks that change nothing in the hierarchy.
  std::span<Transform* const> Children() const { return children_; }

  /// The descendant at a path of names separated by "/", active or not. "" is this one and ".." a parent.
  Handle<Transform> Find(std::string_view path) const;

  int SiblingIndex() const;
  /// An index beyond the ends is held to them.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

  /// This as a rectangle, or null. Cheaper than a cast.
  virtual RectTransform* AsRect() { return nullptr; }

  /// Its scene object, without the cost of a handle.
  using Component::Owner;

 private:
  friend class RectTransform;
  friend class SceneObject;

  /// The rectangle that it is laid out in has changed.
  virtual void FitToParent() {}

  std::vector<Transform*>& Siblings() const;
  void Link(Transform* parent);
  void Unlink();
  void MarkStale();
  void UpdateMatrix() const;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4 localToWorld_;
  mutable bool stale_ = true;
};

}  // namespace pulselane
