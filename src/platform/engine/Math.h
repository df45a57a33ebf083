#pragma once
// The math types every part of the game shares. Angles at the API are degrees, as the game thinks in them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rr {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

// Euler angles apply about z, then x, then y (yaw last), so that a yaw turns the whole figure on the
// spot whatever its pitch and roll. Angles come back in [0, 360).
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);

// Angle wrapped into [0, 360).
float WrapDegrees(float degrees);

float Clamp(float v, float lo, float hi);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);

}  // namespace rr
