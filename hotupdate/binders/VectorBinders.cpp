#include "hotupdate/binders/VectorBinders.h"

#include "hotupdate/interpreter/ScriptDomain.h"

namespace pulselane {
namespace {

/// What vectors of every length can do. Scripts get `~=` from `==`.
template <class V>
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
    return std::array{BinderMember::Function<Add>("__add"),
                      BinderMember::Function<Subtract>("__sub"),
                      BinderMember::Function<Scale>("__mul"),
                      BinderMember::Function<ScaleFromLeft>("__mul"),
                      BinderMember::Function<Divide>("__div"),
                      BinderMember::Function<Negate>("__unm"),
                      BinderMember::Function<Equal>("__eq"),
                      BinderMember::Function<Dot>("Dot"),
                      BinderMember::Function<Distance>("Distance"),
                      BinderMember::Property<Magnitude>("Magnitude"),
                      BinderMember::Property<SqrMagnitude>("SqrMagnitude"),
                      BinderMember::Property<Normalized>("Normalized"),
                      BinderMember::Property<One>("One"),
                      BinderMember::Property<Zero>("Zero"),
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
  static constexpr auto kMembers = VectorMath<Vector3>::MembersWith(BinderMember::Function<NewVector3>("new"),
                                                                    BinderMember::Function<NewFlatVector3>("new"),
                                                                    BinderMember::Function<Cross>("Cross"));
  return kMembers;
}

std::span<const BinderMember> Vector2Binder::Members() const {
  static constexpr auto kMembers = VectorMath<Vector2>::MembersWith(BinderMember::Function<NewVector2>("new"),
                                                                    BinderMember::Function<Widen>("ToVector3"),
                                                                    BinderMember::Function<Narrow>("FromVector3"));
  return kMembers;
}

std::span<const BinderMember> QuaternionBinder::Members() const {
  static constexpr BinderMember kMembers[] = {
      BinderMember::Function<RotationMath::New>("new"),
      BinderMember::Function<RotationMath::Combine>("__mul"),
      BinderMember::Function<RotationMath::Turn>("__mul"),
      BinderMember::Function<RotationMath::Equal>("__eq"),
      BinderMember::Function<RotationMath::Dot>("Dot"),
      BinderMember::Function<RotationMath::Angle>("Angle"),
      BinderMember::Function<FromEuler>("Euler"),
      BinderMember::Function<RotationMath::FromAngles>("Euler"),
      BinderMember::Property<RotationMath::Angles>("EulerAngles"),
      BinderMember::Property<RotationMath::Identity>("Identity"),
  };
  return kMembers;
}

void HotfixValueTypeBinderHelper::Register(ScriptDomain& domain) {
  domain.RegisterValueTypeBinder(std::make_unique<Vector3Binder>());
  domain.RegisterValueTypeBinder(std::make_unique<QuaternionBinder>());
  domain.RegisterValueTypeBinder(std::make_unique<Vector2Binder>());
}

}  // namespace pulselane
