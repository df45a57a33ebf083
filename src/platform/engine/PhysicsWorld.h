#pragma once
// The physics world on Bullet. Bodies and colliders are components (Rigidbody, BoxCollider,
// SphereCollider, CapsuleCollider); this is the world they live in.
//
// What lives where:
// - A collider on an object with a Rigidbody, or under one (the nearest body up the hierarchy), is a
//   part of that body. A collider with no body above it is static; the game may still move it
//   through its transform (pooled obstacles), and the world picks the move up at the next step.
// - A trigger collider never pushes anything. A trigger that should travel with the runner without
//   making the runner "touch" what enters it is its own object with a kinematic Rigidbody.
// - Dynamic bodies write their pose back to their transform after every step. When the game moves a
//   dynamic body's object directly, the body jumps to the new pose before the next step and keeps
//   its velocity. Kinematic bodies go wherever their transform is.
//
// Events, after every step, from the set of touching collider pairs compared with the step before:
// begin, continue, end. Solid contacts (neither side a trigger) need a body on at least one side;
// trigger overlaps need a trigger on one side and a body (kinematic counts) on one side; two static
// colliders never report. Each event goes to the components of the collider's object, and to those
// of its body's object when the body sits on an ancestor, each time describing the other side.
// Components receive events whether enabled or not (so a component may enable itself on contact);
// components of inactive or destroyed objects receive nothing. A collider that is disabled,
// deactivated or destroyed while touching ends its contacts at the next step. A trigger end whose
// other collider was destroyed is not delivered (there is no collider to hand over).
// Events go out in a fixed order (by the pair's colliders, oldest first), after the step, so
// handlers may destroy objects, disable colliders or change shapes freely.
#include <cstddef>

#include "platform/engine/Math.h"

namespace rr {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

class PhysicsWorld {
 public:
  static constexpr float kDefaultGravityY = -9.81f;
  // Pairs whose closest points are at most this far apart touch.
  static constexpr float kContactThreshold = 0.01f;
  // How far a pointer ray looks for something to click.
  static constexpr float kClickDistance = 10000.0f;

  static Vec3 gravity();
  // Applies to every body that uses gravity, the existing ones too. A non-finite value is refused.
  static void setGravity(const Vec3& g);

  // One sub-step: brings moved colliders and bodies up to date, steps the world, writes dynamic
  // bodies back to their transforms, then delivers contact and trigger events.
  static void Step(double dt);

  // The nearest collider along the ray (triggers too when asked). `direction` need not be unit
  // length; a zero or non-finite ray hits nothing.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      bool hitTriggers = false);

  // Brings the world up to the transforms the game moved so far, as every ray does first. When
  // moves are picked up decides how the broadphase sorts them, and with it the order in which
  // pairs are found: code that stops casting rays on a frame keeps the run the same by calling
  // this where its first ray would have gone.
  static void SyncMoved();

  // A pointer press along this ray: the nearest collider it meets (triggers included) has its
  // object's enabled components told OnMouseDown. Returns that object, or null.
  static GameObject* DispatchClick(const Vec3& origin, const Vec3& direction, float maxDistance = kClickDistance);

  // Forgets every body and pair and sets gravity back (the engine calls it on shutdown).
  static void Reset();

  // Counts for tests and --stats: bodies simulated, colliders in the world, touching pairs.
  static int bodyCount();
  static int colliderCount();
  static int touchingPairs();

  // What the world keeps for each collider and body; opaque outside the world.
  struct ColliderState;
  struct BodyState;

 private:
  friend class Collider;
  friend class Rigidbody;

  // The components' side.
  static ColliderState* AttachCollider(Collider& c);
  static void DetachCollider(ColliderState*& s);
  static void SetColliderWanted(ColliderState* s, bool wanted);
  static void ColliderGeometryChanged(ColliderState* s);
  static void ColliderTriggerChanged(ColliderState* s);
  static Rigidbody* AttachedBody(const ColliderState* s);
  static bool ColliderInWorld(const ColliderState* s);

  static BodyState* AttachBody(Rigidbody& r);
  static void DetachBody(BodyState*& s);
  static void SetBodyWanted(BodyState* s, bool wanted);
  static void BodySettingsChanged(BodyState* s);
  static Vec3 BodyVelocity(const BodyState* s);
  static void SetBodyVelocity(BodyState* s, const Vec3& v);
  static Vec3 BodyAngularVelocity(const BodyState* s);
  static void SetBodyAngularVelocity(BodyState* s, const Vec3& w);
  static bool BodyInWorld(const BodyState* s);
};

}  // namespace rr
