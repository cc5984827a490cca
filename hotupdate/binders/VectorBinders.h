#pragma once

#include "base/math/Math.h"
#include "hotupdate/interpreter/ValueTypeBinder.h"

namespace pulselane {

class ScriptDomain;

// Each binder reads its values from an argument slot, as a block or boxed, and pushes them as new blocks.

/// Computes with 3-vectors for scripts.
class Vector3Binder final : public BinderOf<Vector3> {
 public:
  std::span<const BinderMember> Members() const override;

  static Vector3 ParseVector3(const ValueStack& stack, int slot) { return stack.Parse<Vector3>(slot); }
  static void PushVector3(ValueStack& stack, const Vector3& value) { stack.Push(value); }
};

/// Computes with 2-vectors. The 3-vectors that it gives are boxed unless they have a binder too.
class Vector2Binder final : public BinderOf<Vector2> {
 public:
  std::span<const BinderMember> Members() const override;

  static Vector2 ParseVector2(const ValueStack& stack, int slot) { return stack.Parse<Vector2>(slot); }
  static void PushVector2(ValueStack& stack, const Vector2& value) { stack.Push(value); }
  static void PushVector3(ValueStack& stack, const Vector3& value) { Vector3Binder::PushVector3(stack, value); }
};

/// Computes with rotations, and likewise with the 3-vectors that they turn.
class QuaternionBinder final : public BinderOf<Quaternion> {
 public:
  std::span<const BinderMember> Members() const override;

  static Quaternion ParseQuaternion(const ValueStack& stack, int slot) { return stack.Parse<Quaternion>(slot); }
  static void PushQuaternion(ValueStack& stack, const Quaternion& value) { stack.Push(value); }
  static void PushVector3(ValueStack& stack, const Vector3& value) { Vector3Binder::PushVector3(stack, value); }
};

namespace HotfixValueTypeBinderHelper {
/// Gives the domain all three.
void Register(ScriptDomain& domain);
}  // namespace HotfixValueTypeBinderHelper

}  // namespace pulselane
