#pragma once
// The physics world on Bullet. Bodies and colliders are components (Rigidbody, BoxCollider,
// SphereCollider, CapsuleCollider); this is the world they live in.
#include "platform/engine/Math.h"

namespace rr {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

class PhysicsWorld {
 public:
  static constexpr float kDefaultGravityY = -9.81f;

  static Vec3 gravity();
  static void setGravity(const Vec3& g);

  // One sub-step: brings moved colliders and bodies up to date, steps the world, writes dynamic
  // bodies back to their transforms, then delivers contact and trigger events.
  static void Step(double dt);

  // The nearest collider along the ray (triggers too when asked).
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      bool hitTriggers = false);

  // Forgets every body and pair and sets gravity back (the engine calls it on shutdown).
  static void Reset();

  // Counts for tests and --stats.
  static int bodyCount();
  static int touchingPairs();
};

}  // namespace rr
