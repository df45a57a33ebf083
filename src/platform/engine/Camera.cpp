/*
 * Keeps a list of enabled cameras and turns a camera's pose and lens fields into matrices, which
 * the two screen conversions use in opposite directions. Nothing is cached, so each call reflects
 * the current transform, fields and screen size.
 */
#include "platform/engine/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"

namespace rr {
namespace {
std::vector<Camera*>& cameras() {
  static std::vector<Camera*> c;
  return c;
}
}  // namespace

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

const std::vector<Camera*>& Camera::allCameras() { return cameras(); }

void Camera::OnEnable() {
  auto& c = cameras();
  if (std::find(c.begin(), c.end(), this) == c.end()) c.push_back(this);
}

void Camera::OnDisable() {
  auto& c = cameras();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

float Camera::aspect() const {
  return static_cast<float>(Input::screenWidth()) / static_cast<float>(Input::screenHeight());
}

Vec3 Camera::position() const { return transform().position(); }
Vec3 Camera::forward() const { return glm::normalize(transform().forward()); }

Mat4 Camera::viewMatrix() const {
  // The camera's world pose without scale, looked at from inside: its +z becomes the view's -z.
  const Mat4 pose = glm::translate(Mat4(1), position()) * glm::mat4_cast(glm::normalize(transform().rotation()));
  Mat4 view = glm::inverse(pose);
  // glm's default projections look down -z, so z is flipped: a point 5 units ahead goes from +5 to
  // -5.
  view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * view;
  return view;
}

Mat4 Camera::projectionMatrix() const {
  // Keeps the near plane above zero and the far plane beyond it, since equal planes would divide
  // by zero in the projection.
  const float nearZ = std::max(nearClipPlane, 1e-4f);
  const float farZ = std::max(farClipPlane, nearZ + 1e-3f);
  if (orthographic) {
    const float h = std::max(orthographicSize, 1e-4f), w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearZ, farZ);
  }
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect(), nearZ, farZ);
}

float Camera::cullDistance(int layer) const {
  if (layer < 0 || layer >= kLayers) return farClipPlane;
  const float d = layerCullDistances[layer];
  // A layer can only shorten the view: with the far plane at 1000, a distance of 1500 still gives
  // 1000.
  return d > 0 ? std::min(d, farClipPlane) : farClipPlane;
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
  const Vec2 ndc(screen.x / w * 2 - 1, screen.y / h * 2 - 1);
  const Mat4 inv = glm::inverse(viewProjectionMatrix());
  // The same pixel on the near and far planes; dividing by w undoes the perspective, and the line
  // between them is the ray.
  Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
  a /= a.w;
  b /= b.w;
  return {Vec3(a), glm::normalize(Vec3(b - a))};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 view = viewMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix() * view;
  // Avoids dividing by zero in the camera's plane. A negative w stays, so points behind a
  // perspective camera come out mirrored and callers must check the sign of z.
  const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  const Vec2 ndc = Vec2(clip) / w;
  return Vec3((ndc.x + 1) * 0.5f * Input::screenWidth(), (ndc.y + 1) * 0.5f * Input::screenHeight(), -view.z);
}

}  // namespace rr
