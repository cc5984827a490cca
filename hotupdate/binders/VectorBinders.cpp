#include "hotupdate/binders/VectorBinders.h"

#include "hotupdate/interpreter/ScriptDomain.h"

namespace pulselane {
namespace {

/// What vectors of every length can do, for the binder `B`.
///
/// Kept on purpose: operators are the interpreter's own (`__add`, `__eq`), which gives `~=` from `==`, so there is no
/// inequality of its own; and the 2-vector's conversions, which scripts cannot make implicitly, are `ToVector3` and
/// `FromVector3`.
template <class V, class B>
struct VectorMath {
  static V Add(V left, V right) { return left + right; }
  static V Subtract(V left, V right) { return left - right; }
  static V Scale(V vector, float factor) { return vector * factor; }
  static V ScaleFromLeft(float factor, V vector) { return vector * factor; }
  static V Divide(V vector, float divisor) { return vector / divisor; }
  static V Negate(V vector, V /*again: the interpreter passes a single operand twice*/) { return -vector; }
  static bool Equal(V left, V right) { return left == right; }
  static float Dot(V left, V right) { return glm::dot(left, right); }
  static float Distance(V from, V to) { return glm::distance(from, to); }
  static float Magnitude(V vector) { return glm::length(vector); }
  static float SqrMagnitude(V vector) { return glm::dot(vector, vector); }
  static V Normalized(V vector) { return SqrMagnitude(vector) > 0 ? glm::normalize(vector) : V(); }
  static V One() { return V(1); }
  static V Zero() { return V(); }

  /// These members, then `own`.
  static constexpr auto MembersWith(auto... own) {
    return std::array{BinderMember::Function<B, Add>("__add"),
                      BinderMember::Function<B, Subtract>("__sub"),
                      BinderMember::Function<B, Scale>("__mul"),
                      BinderMember::Function<B, ScaleFromLeft>("__mul"),
                      BinderMember::Function<B, Divide>("__div"),
                      BinderMember::Function<B, Negate>("__unm"),
                      BinderMember::Function<B, Equal>("__eq"),
                      BinderMember::Function<B, Dot>("Dot"),
                      BinderMember::Function<B, Distance>("Distance"),
                      BinderMember::Property<B, Magnitude>("Magnitude"),
                      BinderMember::Property<B, SqrMagnitude>("SqrMagnitude"),
                      BinderMember::Property<B, Normalized>("Normalized"),
                      BinderMember::Property<B, One>("One"),
                      BinderMember::Property<B, Zero>("Zero"),
                      own...};
  }
};

Vector3 NewVector3(float x, float y, float z) { return {x, y, z}; }
Vector3 NewFlatVector3(float x, float y) { return {x, y, 0}; }
Vector3 Cross(Vector3 left, Vector3 right) { return glm::cross(left, right); }

Vector2 NewVector2(float x, float y) { return {x, y}; }
Vector3 Widen(Vector2 vector) { return {vector, 0}; }
Vector2 Narrow(Vector3 vector) { return vector; }

struct RotationMath {
  static Quaternion New(float x, float y, float z, float w) { return {w, x, y, z}; }
  static Quaternion Combine(Quaternion left, Quaternion right) { return left * right; }
  static Vector3 Turn(Quaternion rotation, Vector3 vector) { return rotation * vector; }
  static bool Equal(Quaternion left, Quaternion right) { return left == right; }
  static float Dot(Quaternion left, Quaternion right) { return glm::dot(left, right); }
  static float Angle(Quaternion from, Quaternion to) {
    return glm::degrees(2 * std::acos(Clamp01(std::abs(glm::dot(from, to)))));
  }
  static Quaternion FromAngles(float x, float y, float z) { return FromEuler({x, y, z}); }
  static Vector3 Angles(Quaternion rotation) { return ToEuler(rotation); }
  static Quaternion Identity() { return {}; }
};

}  // namespace

std::span<const BinderMember> Vector3Binder::Members() const {
  static constexpr auto kMembers =
      VectorMath<Vector3, Vector3Binder>::MembersWith(BinderMember::Function<Vector3Binder, NewVector3>("new"),
                                                      BinderMember::Function<Vector3Binder, NewFlatVector3>("new"),
                                                      BinderMember::Function<Vector3Binder, Cross>("Cross"));
  return kMembers;
}

std::span<const BinderMember> Vector2Binder::Members() const {
  static constexpr auto kMembers =
      VectorMath<Vector2, Vector2Binder>::MembersWith(BinderMember::Function<Vector2Binder, NewVector2>("new"),
                                                      BinderMember::Function<Vector2Binder, Widen>("ToVector3"),
                                                      BinderMember::Function<Vector2Binder, Narrow>("FromVector3"));
  return kMembers;
}

std::span<const BinderMember> QuaternionBinder::Members() const {
  static constexpr BinderMember kMembers[] = {
      BinderMember::Function<QuaternionBinder, RotationMath::New>("new"),
      BinderMember::Function<QuaternionBinder, RotationMath::Combine>("__mul"),
      BinderMember::Function<QuaternionBinder, RotationMath::Turn>("__mul"),
      BinderMember::Function<QuaternionBinder, RotationMath::Equal>("__eq"),
      BinderMember::Function<QuaternionBinder, RotationMath::Dot>("Dot"),
      BinderMember::Function<QuaternionBinder, RotationMath::Angle>("Angle"),
      BinderMember::Function<QuaternionBinder, FromEuler>("Euler"),
      BinderMember::Function<QuaternionBinder, RotationMath::FromAngles>("Euler"),
      BinderMember::Property<QuaternionBinder, RotationMath::Angles>("EulerAngles"),
      BinderMember::Property<QuaternionBinder, RotationMath::Identity>("Identity"),
  };
  return kMembers;
}

const Vector3Binder* WithVector3Binder::Vector3Binder() const {
  if (!std::exchange(vector3BinderGot_, true)) {
    vector3Binder_ = dynamic_cast<const pulselane::Vector3Binder*>(domain_.BinderFor(TypeOf<Vector3>()));
  }
  return vector3Binder_;
}

void WithVector3Binder::PushVector3(ValueStack& stack, const Vector3& value) const {
  if (const auto* binder = Vector3Binder()) return binder->PushVector3(stack, value);
  stack.PushBoxed(value);
}

void HotfixValueTypeBinderHelper::Register(ScriptDomain& domain) {
  domain.RegisterValueTypeBinder(std::make_unique<Vector3Binder>(domain));
  domain.RegisterValueTypeBinder(std::make_unique<QuaternionBinder>(domain));
  domain.RegisterValueTypeBinder(std::make_unique<Vector2Binder>(domain));
}

}  // namespace pulselane
