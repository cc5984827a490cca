#pragma once

#include "base/math/Math.h"

/// Vector arithmetic.
namespace pulselane::Vector3Extension {

/// These give a copy with one coordinate replaced.
inline Vector3 SetX(const Vector3& vector, float x) { return {x, vector.y, vector.z}; }
inline Vector3 SetY(const Vector3& vector, float y) { return {vector.x, y, vector.z}; }
inline Vector3 SetZ(const Vector3& vector, float z) { return {vector.x, vector.y, z}; }

/// Summed in double precision.
float SqrDistance(const Vector3& vector, const Vector3& other);

/// A point that is at most `range` away along each axis.
Vector3 GetRandomVector3(const Vector3& vector, float range);

void Example();

}  // namespace pulselane::Vector3Extension
