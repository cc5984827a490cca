/*
 * Measures squared distance and picks random points near a given one.
 */
#include "framework/services/scene/Vector3Extension.h"

#include "engine/host/Random.h"

namespace pulselane::Vector3Extension {

float SqrDistance(const Vector3& vector, const Vector3& other) {
  // The subtraction still runs in float; only the squares and their sum are double.
  const glm::dvec3 offset(vector - other);
  return static_cast<float>(glm::dot(offset, offset));
}

Vector3 GetRandomVector3(const Vector3& vector, float range) {
  const auto near = [range](float center) { return Random::Range(center - range, center + range); };
  return {near(vector.x), near(vector.y), near(vector.z)};
}

}  // namespace pulselane::Vector3Extension
