#pragma once

#include "base/math/Math.h"
#include "hotupdate/interpreter/ValueTypeBinder.h"

namespace pulselane {

class ScriptDomain;

/// Computes with 3-vectors for scripts.
class Vector3Binder final : public BinderOf<Vector3> {
 public:
  std::span<const BinderMember> Members() const override;
};

/// Computes with 2-vectors. The 3-vectors that it gives are boxed unless they have a binder too.
class Vector2Binder final : public BinderOf<Vector2> {
 public:
  std::span<const BinderMember> Members() const override;
};

/// Computes with rotations, and likewise with the 3-vectors that they turn.
class QuaternionBinder final : public BinderOf<Quaternion> {
 public:
  std::span<const BinderMember> Members() const override;
};

namespace HotfixValueTypeBinderHelper {
/// Gives the domain all three.
void Register(ScriptDomain& domain);
}  // namespace HotfixValueTypeBinderHelper

}  // namespace pulselane
