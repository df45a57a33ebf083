#pragma once
// A collision volume on an object: a box, sphere or capsule with a centre in the object's own
// space, scaled by the object's world scale. Enabling or disabling the component, or activating or
// deactivating its object, puts it into or takes it out of the physics world. Changing its size or
// centre at run time rebuilds its shape (the roll shortens the runner's capsule).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PhysicsWorld.h"

namespace rr {

class Rigidbody;

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule };
  // The volume in the object's own units, before its scale.
  struct Geometry {
    Shape shape = Shape::Box;
    Vec3 halfExtents{0};  // box
    float radius = 0;     // sphere, capsule
    float height = 0;     // capsule: full height along y, caps included
  };

  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  const Vec3& center() const { return center_; }
  // A non-finite centre is refused with a logged error.
  void setCenter(const Vec3& c);

  // The body this collider is a part of (on its object or the nearest one above it), if any.
  Rigidbody* attachedRigidbody() const;
  // In the physics world now: enabled on an active object, and its body, if any, simulated.
  bool inWorld() const;

  virtual Geometry geometry() const = 0;

  void Awake() final;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 protected:
  Collider() = default;
  // A size changed: the world rebuilds the shape.
  void geometryChanged();
  // A usable length: finite and not negative; otherwise logs an error naming `what` and refuses.
  bool acceptLength(float v, const char* what) const;

 private:
  friend class PhysicsWorld;
  PhysicsWorld::ColliderState* state_ = nullptr;
  Vec3 center_{0};
  bool isTrigger_ = false;
};

}  // namespace rr
