#pragma once

#include "base/math/Math.h"
#include "hotupdate/interpreter/ValueTypeBinder.h"

namespace pulselane {

class ScriptDomain;

// Each binder reads its values from an argument slot, as a block or boxed, and pushes them as new blocks. A member's
// bound result is pushed through the binder's own `Push` for its type, which is its `PushVector3` and the like.

/// Computes with 3-vectors for scripts.
class Vector3Binder final : public BinderOf<Vector3> {
 public:
  using BinderOf::BinderOf;
  std::span<const BinderMember> Members() const override;

  static Vector3 ParseVector3(const ValueStack& stack, int slot) { return stack.Parse<Vector3>(slot); }
  /// A new block of this binder's type.
  void PushVector3(ValueStack& stack, const Vector3& value) const { stack.PushBlock(*this, WriteBlock(value)); }

  void Push(ValueStack& stack, const Vector3& value) const { PushVector3(stack, value); }
};

/// Finds the 3-vector binder of a binder's domain at the first use, and pushes 3-vectors through it, or boxed when the
/// domain has none.
class WithVector3Binder {
 protected:
  explicit WithVector3Binder(const ScriptDomain& domain) : domain_(domain) {}

  /// The domain's binder of 3-vectors, looked up once; null when there is none.
  const pulselane::Vector3Binder* Vector3Binder() const;
  void PushVector3(ValueStack& stack, const Vector3& value) const;

 private:
  const ScriptDomain& domain_;
  mutable const pulselane::Vector3Binder* vector3Binder_ = nullptr;
  mutable bool vector3BinderGot_ = false;
};

/// Computes with 2-vectors. The 3-vectors that it gives are boxed unless they have a binder too.
class Vector2Binder final : public BinderOf<Vector2>, public WithVector3Binder {
 public:
  explicit Vector2Binder(const ScriptDomain& domain) : BinderOf(domain), WithVector3Binder(domain) {}
  std::span<const BinderMember> Members() const override;

  using WithVector3Binder::PushVector3;
  using WithVector3Binder::Vector3Binder;
  static Vector2 ParseVector2(const ValueStack& stack, int slot) { return stack.Parse<Vector2>(slot); }
  void PushVector2(ValueStack& stack, const Vector2& value) const { stack.PushBlock(*this, WriteBlock(value)); }

  void Push(ValueStack& stack, const Vector2& value) const { PushVector2(stack, value); }
  void Push(ValueStack& stack, const Vector3& value) const { PushVector3(stack, value); }
};

/// Computes with rotations, and likewise with the 3-vectors that they turn.
class QuaternionBinder final : public BinderOf<Quaternion>, public WithVector3Binder {
 public:
  explicit QuaternionBinder(const ScriptDomain& domain) : BinderOf(domain), WithVector3Binder(domain) {}
  std::span<const BinderMember> Members() const override;

  using WithVector3Binder::PushVector3;
  using WithVector3Binder::Vector3Binder;
  static Quaternion ParseQuaternion(const ValueStack& stack, int slot) { return stack.Parse<Quaternion>(slot); }
  void PushQuaternion(ValueStack& stack, const Quaternion& value) const { stack.PushBlock(*this, WriteBlock(value)); }

  void Push(ValueStack& stack, const Quaternion& value) const { PushQuaternion(stack, value); }
  void Push(ValueStack& stack, const Vector3& value) const { PushVector3(stack, value); }
};

namespace HotfixValueTypeBinderHelper {
/// Gives the domain all three.
void Register(ScriptDomain& domain);
}  // namespace HotfixValueTypeBinderHelper

}  // namespace pulselane
