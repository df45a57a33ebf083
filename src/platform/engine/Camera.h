#pragma once
// A camera component: looks along its object's forward axis (+z), x to the right, y up. The main
// camera is what the game sees on screen and what decides which objects are visible.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ray.h"

namespace rr {

class Camera : public Component {
 public:
  static constexpr int kLayers = 32;

  float fieldOfView = 60;       // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;   // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Objects of a layer are culled beyond its distance; 0 keeps the far clip plane.
  std::array<float, kLayers> layerCullDistances{};

  // The enabled camera tagged "MainCamera" (or, with none tagged, the first enabled camera).
  static Camera* main();
  static const std::vector<Camera*>& allCameras();

  // Width over height of the screen the camera draws to (Input's screen size).
  float aspect() const;
  Vec3 position() const;
  Vec3 forward() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }
  // How far objects of `layer` are drawn.
  float cullDistance(int layer) const;

  // Screen points are pixels with the origin at the bottom left (as Input gives them); z is ignored
  // for the ray, which starts on the near plane.
  Ray ScreenPointToRay(const Vec3& screen) const;
  // Pixels with the origin at the bottom left; z is the depth in front of the camera (negative
  // behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rr
