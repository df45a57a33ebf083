#include "platform/engine/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PhysicsMemory.h"
#include "platform/engine/PhysicsPairs.h"
#include "platform/engine/RailBroadphase.h"
#include "platform/engine/Rigidbody.h"

namespace rr {

// A collider: its shape, and its own collision object when it is static or a body's trigger.
struct PhysicsWorld::ColliderState {
  static void* operator new(std::size_t size) { return PhysicsMemory::Allocate(size); }
  static void operator delete(void* block) { PhysicsMemory::Free(block); }

  Collider* owner = nullptr;
  GameObject* object = nullptr;
  uint64_t serial = 0;  // creation order: pairs and events are ordered by it
  Collider::Shape kind = Collider::Shape::Box;
  btConvexInternalShape* shape = nullptr;
  btCollisionObject* standalone = nullptr;
  BodyState* body = nullptr;  // the body it belongs to, if any
  int part = -1;              // index among the body's compound children while a solid part
  size_t liveIndex = 0;
  bool wanted = false;  // enabled on an active object
  bool inWorld = false;
  ColliderState* next = nullptr;  // the next collider on the same object
  Vec3 scale{1};                  // the object's world scale the shape was built for
  btTransform partPose = btTransform::getIdentity();
};

// A body: a compound of its solid colliders, and the list of everything attached to it.
struct PhysicsWorld::BodyState {
  static void* operator new(std::size_t size) { return PhysicsMemory::Allocate(size); }
  static void operator delete(void* block) { PhysicsMemory::Free(block); }

  Rigidbody* owner = nullptr;
  GameObject* object = nullptr;
  btCompoundShape* compound = nullptr;
  btRigidBody* rb = nullptr;
  std::vector<ColliderState*> attached;  // every collider that belongs to it, in the world or not
  std::vector<ColliderState*> parts;     // solid colliders in the world, in the compound's order
  std::vector<ColliderState*> triggers;  // trigger colliders in the world travelling with it
  size_t liveIndex = 0;
  bool wanted = false;
  bool inWorld = false;
  btTransform lastPose = btTransform::getIdentity();  // the pose last taken from or given to the transform
};

namespace {

using ColliderState = PhysicsWorld::ColliderState;
using BodyState = PhysicsWorld::BodyState;

// What a collision object's user index says it is.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

constexpr float kMinHalfExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;
constexpr float kMaxRayDistance = 1e6f;

btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 fromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec3 absolute(const Vec3& v) { return Vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

BodyState* bodyOfObject(const btCollisionObject* o) {
  return o->getUserIndex() == kBodyObject ? static_cast<BodyState*>(o->getUserPointer()) : nullptr;
}

// The body a collision object moves with: the body itself, or a trigger's body; null when static.
BodyState* movingBodyOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyObject) return static_cast<BodyState*>(o->getUserPointer());
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderState*>(o->getUserPointer())->body;
  return nullptr;
}

// Which pairs the world looks at at all: two static colliders never (the pooled obstacles and
// coins lie on top of each other by the hundred), and a body never with itself. The broadphase
// asks once per new overlap, so the answer must not depend on anything that changes while both
// stay in the world.
bool shouldPair(const btCollisionObject* a, const btCollisionObject* b) {
  BodyState* ba = movingBodyOf(a);
  BodyState* bb = movingBodyOf(b);
  if (!ba && !bb) return false;
  return ba != bb;
}

ColliderState* colliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderState*>(o->getUserPointer());
  if (BodyState* b = bodyOfObject(o)) {
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->parts.size()) return b->parts[childIndex];
    if (b->parts.size() == 1) return b->parts[0];
  }
  return nullptr;
}

// Bodies and the triggers that travel with them; everything else in the broadphase rests.
bool travelsWithBody(const btBroadphaseProxy* proxy) {
  return movingBodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
}

class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return shouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                      static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

// The sweep that keeps a fast body from passing through things: the nearest solid thing ahead
// that the body moves into. Triggers never stop a body.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCallback(const btCollisionObject* me, const btVector3& from, const btVector3& to, btScalar allowed)
      : ClosestConvexResultCallback(from, to), me_(me), allowedPenetration_(allowed) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == me_ || !other->hasContactResponse()) return false;
    return shouldPair(me_, other);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitCollisionObject == me_) return 1;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Moving away from the surface (or along it) is no impact.
    if (n.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration_) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }

 private:
  const btCollisionObject* me_;
  btScalar allowedPenetration_;
};

// Bullet's world with the swept-sphere clamp applied to our bodies, whose shapes are compounds of
// the colliders (the stock clamp only looks at single convex shapes).
class RailDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar timeStep) override {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      body->setHitFraction(1);
      if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
      body->predictIntegratedTransform(timeStep, predicted);
      const btScalar motion = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
      const btScalar threshold = body->getCcdSquareMotionThreshold();
      if (getDispatchInfo().m_useContinuous && threshold > 0 && threshold < motion) {
        SweepCallback sweep(body, body->getWorldTransform().getOrigin(), predicted.getOrigin(),
                            getDispatchInfo().m_allowedCcdPenetration);
        btSphereShape sphere(body->getCcdSweptSphereRadius());
        btTransform to = predicted;
        to.setBasis(body->getWorldTransform().getBasis());
        convexSweepTest(&sphere, body->getWorldTransform(), to, sweep);
        if (sweep.hasHit() && sweep.m_closestHitFraction < 1) {
          body->setHitFraction(sweep.m_closestHitFraction);
          body->predictIntegratedTransform(timeStep * body->getHitFraction(), predicted);
          body->setHitFraction(0);
        }
      }
      body->proceedToTransform(predicted);
    }
  }
};

// --- Trigger overlaps ---
// A trigger only needs to know whether it overlaps, never how deep or where: these exact tests
// replace Bullet's contact generation for trigger pairs (whose penetration search is costly when a
// large volume swallows a body, as the proximity volume does the runner).

btVector3 closestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar len2 = ab.length2();
  const btScalar t = len2 > 0 ? btClamped((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : btScalar(0);
  return a + ab * t;
}

// Squared distance between segments [p1, q1] and [p2, q2].
btScalar segmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  const btScalar eps = btScalar(1e-12);
  if (a <= eps && e <= eps) return r.length2();
  if (a <= eps) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= eps) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > eps ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

void capsuleSegment(const btCapsuleShape& c, const btTransform& t, btVector3& a, btVector3& b) {
  const btVector3 half = t.getBasis().getColumn(c.getUpAxis()) * c.getHalfHeight();
  a = t.getOrigin() - half;
  b = t.getOrigin() + half;
}

// Oriented boxes, separating-axis test over the 15 axes.
bool boxesOverlap(const btVector3& ea, const btTransform& ta, const btVector3& eb, const btTransform& tb) {
  const btMatrix3x3 R = ta.getBasis().transposeTimes(tb.getBasis());
  const btVector3 d = ta.getBasis().transpose() * (tb.getOrigin() - ta.getOrigin());
  btScalar a[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = std::fabs(R[i][j]) + btScalar(1e-6);
  // B's reach along each of A's axes; beyond A's on either side, that axis separates them.
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) > ea[i] + eb[0] * a[i][0] + eb[1] * a[i][1] + eb[2] * a[i][2]) return false;
    inside = inside && std::fabs(d[i]) + (eb[0] * a[i][0] + eb[1] * a[i][1] + eb[2] * a[i][2]) <= ea[i];
  }
  // One box wholly inside the other: no axis can separate them. This is the common case by far (a
  // proximity volume swallowing the obstacles and coins of its stretch), and it skips the nine
  // edge axes.
  if (inside) return true;
  for (int j = 0; j < 3; ++j) {
    const btScalar along = std::fabs(d[0] * R[0][j] + d[1] * R[1][j] + d[2] * R[2][j]);
    const btScalar reach = ea[0] * a[0][j] + ea[1] * a[1][j] + ea[2] * a[2][j];
    if (along > reach + eb[j]) return false;
    inside = (j == 0 || inside) && along + reach <= eb[j];
  }
  if (inside) return true;
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = ea[i1] * a[i2][j] + ea[i2] * a[i1][j];
      const btScalar rb = eb[j1] * a[i][j2] + eb[j2] * a[i][j1];
      if (std::fabs(d[i2] * R[i1][j] - d[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool sphereBoxOverlap(const btVector3& center, btScalar r, const btVector3& e, const btTransform& t) {
  const btVector3 p = t.invXform(center);
  const btVector3 q(btClamped(p.x(), -e.x(), e.x()), btClamped(p.y(), -e.y(), e.y()), btClamped(p.z(), -e.z(), e.z()));
  return (p - q).length2() <= r * r;
}

// Overlap of two convex colliders, or nearer than `gap`.
bool convexOverlap(const btConvexShape* sa, const btTransform& ta, const btConvexShape* sb, const btTransform& tb,
                   btScalar gap) {
  const int ka = sa->getShapeType(), kb = sb->getShapeType();
  // Each combination is handled once, in the order sphere, box, capsule.
  auto rank = [](int k) { return k == SPHERE_SHAPE_PROXYTYPE ? 0 : k == BOX_SHAPE_PROXYTYPE ? 1 : 2; };
  if (rank(ka) > rank(kb)) return convexOverlap(sb, tb, sa, ta, gap);
  if (ka == SPHERE_SHAPE_PROXYTYPE) {
    const btScalar ra = static_cast<const btSphereShape*>(sa)->getRadius() + gap;
    if (kb == SPHERE_SHAPE_PROXYTYPE) {
      const btScalar r = ra + static_cast<const btSphereShape*>(sb)->getRadius();
      return (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
    }
    if (kb == BOX_SHAPE_PROXYTYPE)
      return sphereBoxOverlap(ta.getOrigin(), ra, static_cast<const btBoxShape*>(sb)->getHalfExtentsWithMargin(), tb);
    if (kb == CAPSULE_SHAPE_PROXYTYPE) {
      const auto& c = *static_cast<const btCapsuleShape*>(sb);
      btVector3 p, q;
      capsuleSegment(c, tb, p, q);
      const btScalar r = ra + c.getRadius();
      return (closestOnSegment(ta.getOrigin(), p, q) - ta.getOrigin()).length2() <= r * r;
    }
  } else if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE) {
    const btVector3 grow(gap, gap, gap);
    return boxesOverlap(static_cast<const btBoxShape*>(sa)->getHalfExtentsWithMargin() + grow, ta,
                        static_cast<const btBoxShape*>(sb)->getHalfExtentsWithMargin(), tb);
  } else if (ka == CAPSULE_SHAPE_PROXYTYPE && kb == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& ca = *static_cast<const btCapsuleShape*>(sa);
    const auto& cb = *static_cast<const btCapsuleShape*>(sb);
    btVector3 p1, q1, p2, q2;
    capsuleSegment(ca, ta, p1, q1);
    capsuleSegment(cb, tb, p2, q2);
    const btScalar r = ca.getRadius() + cb.getRadius() + gap;
    return segmentDistance2(p1, q1, p2, q2) <= r * r;
  }
  // Anything else (a capsule and a box): the distance between the cores, less their margins.
  btGjkEpaSolver2::sResults result;
  if (!btGjkEpaSolver2::Distance(sa, ta, sb, tb, tb.getOrigin() - ta.getOrigin(), result)) return true;  // cores overlap
  return result.distance <= sa->getMargin() + sb->getMargin() + gap;
}

// Calls `f(shape, pose, collider)` for each convex piece of a collision object: the collider itself,
// or each solid part of a body.
template <class F>
void forEachPiece(const btCollisionObject* o, F&& f) {
  if (o->getUserIndex() == kColliderObject) {
    auto* s = static_cast<ColliderState*>(o->getUserPointer());
    f(static_cast<const btConvexShape*>(s->shape), o->getWorldTransform(), s);
  } else if (BodyState* b = bodyOfObject(o)) {
    const btTransform& body = o->getWorldTransform();
    for (size_t i = 0; i < b->parts.size(); ++i)
      f(static_cast<const btConvexShape*>(b->compound->getChildShape(static_cast<int>(i))),
        body * b->compound->getChildTransform(static_cast<int>(i)), b->parts[i]);
  }
}

void recordTriggerOverlaps(const btBroadphasePair& pair, const btCollisionObject* o0, const btCollisionObject* o1);

// Solid pairs go to Bullet's contact generation; trigger pairs only need the overlap test.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (o0->hasContactResponse() && o1->hasContactResponse()) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // The dispatcher's own test (btCollisionDispatcher::needsCollision), without its virtual call:
  // most pairs are trigger pairs, a hundred a step.
  if (!o0->isActive() && !o1->isActive()) return;
  if (!o0->checkCollideWith(o1) || !o1->checkCollideWith(o0)) return;
  recordTriggerOverlaps(pair, o0, o1);
}

struct ObjectEntry {
  BodyState* body = nullptr;
  ColliderState* colliders = nullptr;
};

// Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, some 4 MiB written
// through when the world is made; a run touches a few dozen pairs at once. Past the pools Bullet
// takes blocks from PhysicsMemory, which recycles them.
btDefaultCollisionConstructionInfo collisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct WorldState {
  btDefaultCollisionConfiguration config{collisionPools()};
  btCollisionDispatcher dispatcher{&config};
  RailBroadphase broadphase{&travelsWithBody};
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  RailDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<BodyState*> bodies;        // simulated, in the order they came in
  std::vector<ColliderState*> colliders;  // every live collider state
  std::vector<BodyState*> liveBodies;     // every live body state
  std::vector<ObjectEntry> objects;       // by the object's handle slot
  std::vector<ColliderState*> scratch;
  PhysicsPairs pairs;
  uint64_t nextSerial = 1;
  int collidersInWorld = 0;
  bool warnedBadPose = false;
};

Vec3& gravityValue() {
  static Vec3 g(0, PhysicsWorld::kDefaultGravityY, 0);
  return g;
}

WorldState* g_world = nullptr;

WorldState& world() {
  if (!g_world) {
    PhysicsMemory::Install();  // before Bullet allocates its first block
    g_world = new WorldState;
    WorldState& w = *g_world;
    w.broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&w.filter);
    w.dispatcher.setNearCallback(&nearCallback);
    // Bounds of moving things are stretched a quarter of their size ahead of the move, so that a
    // volume travelling with the runner is re-sorted into the tree every few steps, not every step.
    w.broadphase.setVelocityPrediction(0.25f);
    // The tree of resting colliders is tidied one step at a time rather than by a share of its
    // size each step: it changes only when a pool of obstacles is moved.
    w.broadphase.m_fupdates = 0;
    // Only what moves gets new bounds: statics are updated when their transform moves.
    w.world.setForceUpdateAllAabbs(false);
    w.world.getDispatchInfo().m_useContinuous = true;
    // Push overlapping things apart by position only, never by velocity: a body that runs into a
    // side stops there instead of bouncing off it.
    w.world.getSolverInfo().m_splitImpulse = true;
    w.world.getSolverInfo().m_splitImpulsePenetrationThreshold = BT_LARGE_FLOAT;
    w.world.setGravity(toBt(gravityValue()));
  }
  return *g_world;
}

// Whether `other`'s broadphase bounds (which hold its shape) lie inside `box`, when that is an
// unturned box: then they overlap whatever the shapes. The proximity volumes travel unturned and
// swallow most of what they pair with, so this settles most trigger pairs with a few comparisons.
// `bounds` is the other's broadphase proxy.
bool boundsInsideUnturnedBox(const btCollisionObject* box, const btBroadphaseProxy* bounds, btScalar gap) {
  const btCollisionShape* shape = box->getCollisionShape();
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const btMatrix3x3& basis = box->getWorldTransform().getBasis();
  if (!(basis == btMatrix3x3::getIdentity())) return false;
  const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin() + btVector3(gap, gap, gap);
  const btVector3& centre = box->getWorldTransform().getOrigin();
  const btVector3 lo = centre - half, hi = centre + half;
  for (int i = 0; i < 3; ++i)
    if (bounds->m_aabbMin[i] < lo[i] || bounds->m_aabbMax[i] > hi[i]) return false;
  return true;
}

// Trigger pairs carry no point or normal: their events hand over only the other collider.
void recordTriggerOverlaps(const btBroadphasePair& pair, const btCollisionObject* o0, const btCollisionObject* o1) {
  PhysicsPairs& pairs = g_world->pairs;
  auto found = [&pairs](ColliderState* a, ColliderState* b) {
    pairs.AddOverlap(*a->owner, a->serial, *b->owner, b->serial);
  };
  if (o0->getUserIndex() == kColliderObject && o1->getUserIndex() == kColliderObject &&
      (boundsInsideUnturnedBox(o0, pair.m_pProxy1, PhysicsWorld::kContactThreshold) ||
       boundsInsideUnturnedBox(o1, pair.m_pProxy0, PhysicsWorld::kContactThreshold))) {
    found(static_cast<ColliderState*>(o0->getUserPointer()), static_cast<ColliderState*>(o1->getUserPointer()));
    return;
  }
  forEachPiece(o0, [&](const btConvexShape* sa, const btTransform& ta, ColliderState* a) {
    forEachPiece(o1, [&](const btConvexShape* sb, const btTransform& tb, ColliderState* b) {
      if (convexOverlap(sa, ta, sb, tb, PhysicsWorld::kContactThreshold)) found(a, b);
    });
  });
}

ObjectEntry& entryOf(GameObject& o) {
  auto& objects = world().objects;
  const uint32_t slot = o.handleSlot();
  if (objects.size() <= slot) objects.resize(slot + 1);
  return objects[slot];
}

ObjectEntry* findEntry(const GameObject& o) {
  if (!g_world) return nullptr;
  const uint32_t slot = o.handleSlot();
  return slot < g_world->objects.size() ? &g_world->objects[slot] : nullptr;
}

BodyState* resolveBody(GameObject* o) {
  for (GameObject* g = o; g; g = g->parent())
    if (ObjectEntry* e = findEntry(*g); e && e->body) return e->body;
  return nullptr;
}

bool dying(const ColliderState& s) {
  if (s.owner->destroyPending()) return true;
  for (GameObject* g = s.object; g; g = g->parent())
    if (g->destroyPending()) return true;
  return false;
}

void reportBadPose(GameObject& o) {
  WorldState& w = world();
  if (w.warnedBadPose) return;
  w.warnedBadPose = true;
  Log::Error("Physics: \"" + o.name() + "\" has a non-finite position or rotation; its collider stays where it was");
}

// The pose of a collider in the world: its centre through the object's full transform (scale
// included), turned like the object.
bool colliderWorldPose(const ColliderState& s, btTransform& out) {
  const Transform& t = s.object->transform();
  const Vec3 origin = Vec3(t.localToWorld() * Vec4(s.owner->center(), 1));
  const Quat q = t.rotation();
  if (!finite(origin) || !std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
    return false;
  out = btTransform(toBt(q), toBt(origin));
  return true;
}

bool bodyWorldPose(const BodyState& b, btTransform& out) {
  const Transform& t = b.object->transform();
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  if (!finite(p) || !std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
    return false;
  out = btTransform(toBt(q), toBt(p));
  return true;
}

// A collider's pose within its body.
btTransform partPose(const ColliderState& s, const BodyState& b) {
  btTransform collider, body;
  if (!colliderWorldPose(s, collider) || !bodyWorldPose(b, body)) return s.partPose;
  return body.inverse() * collider;
}

// Builds (or rebuilds in place, keeping its address for the compound that holds it) the shape for
// the collider's geometry at the object's world scale.
void buildShape(ColliderState& s) {
  const Collider::Geometry g = s.owner->geometry();
  const Vec3 scale = absolute(s.object->transform().lossyScale());
  s.scale = scale;
  void* where = s.shape;
  if (s.shape) s.shape->~btConvexInternalShape();
  switch (s.kind) {
    case Collider::Shape::Box: {
      const btVector3 he(std::max(g.halfExtents.x * scale.x, kMinHalfExtent),
                         std::max(g.halfExtents.y * scale.y, kMinHalfExtent),
                         std::max(g.halfExtents.z * scale.z, kMinHalfExtent));
      auto* box = where ? new (where) btBoxShape(he) : new btBoxShape(he);
      // The margin lies inside the box: keep it thinner than the box.
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min({he.x(), he.y(), he.z()})));
      s.shape = box;
      break;
    }
    case Collider::Shape::Sphere: {
      const float r = std::max(g.radius * std::max({scale.x, scale.y, scale.z}), kMinHalfExtent);
      s.shape = where ? new (where) btSphereShape(r) : new btSphereShape(r);
      break;
    }
    case Collider::Shape::Capsule: {
      const float r = std::max(g.radius * std::max(scale.x, scale.z), kMinHalfExtent);
      const float cylinder = std::max(0.0f, g.height * scale.y - 2 * r);
      s.shape = where ? new (where) btCapsuleShape(r, cylinder) : new btCapsuleShape(r, cylinder);
      break;
    }
  }
}

// Static colliders and the triggers that travel with bodies live in the broadphase only, not in
// the dynamics world's list of objects: Bullet walks that list every step (activation, bounds,
// kinematic state), and hundreds of resting obstacles would cost time doing nothing.
void insertStandalone(btCollisionObject& o) {
  WorldState& w = world();
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  o.setBroadphaseHandle(w.broadphase.createProxy(lo - threshold, hi + threshold, o.getCollisionShape()->getShapeType(),
                                                 &o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                                 &w.dispatcher));
}

void eraseStandalone(WorldState& w, btCollisionObject& o) {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  w.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &w.dispatcher);
  w.broadphase.destroyProxy(proxy, &w.dispatcher);
  o.setBroadphaseHandle(nullptr);
}

void placeStandalone(ColliderState& s) {
  btTransform t;
  if (!colliderWorldPose(s, t)) return reportBadPose(*s.object);
  s.standalone->setWorldTransform(t);
  s.standalone->setInterpolationWorldTransform(t);
  world().world.updateSingleAabb(s.standalone);
}

// Mass, inertia, gravity, rotation lock and the swept sphere, from the component's settings and
// the current compound.
void applyBodySettings(BodyState& b) {
  const Rigidbody& r = *b.owner;
  btRigidBody& rb = *b.rb;
  const bool kinematic = r.isKinematic();
  if (kinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
  } else {
    const float m = std::max(r.mass(), Rigidbody::kLightestMass);
    btVector3 inertia(0, 0, 0);
    if (!r.freezeRotation() && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(m, inertia);
    rb.setMassProps(m, inertia);
  }
  // setMassProps(0) marks a body static; ours are kinematic or dynamic, never static.
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.setAngularFactor(r.freezeRotation() ? 0 : 1);
  if (r.freezeRotation() || kinematic) rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.updateInertiaTensor();
  if (r.useGravity() && !kinematic) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(toBt(gravityValue()));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  // A sphere inside the body, around its origin, swept along fast moves.
  float radius = 0;
  if (!kinematic && b.compound->getNumChildShapes() > 0) {
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    radius = std::min({-lo.x(), -lo.y(), -lo.z(), hi.x(), hi.y(), hi.z()}) * 0.8f;
    if (radius < 0.01f) radius = 0;
  }
  rb.setCcdSweptSphereRadius(radius);
  rb.setCcdMotionThreshold(radius);
}

void bodyShapeChanged(BodyState& b) {
  applyBodySettings(b);
  if (b.inWorld) world().world.updateSingleAabb(b.rb);
}

// Keeps `parts` in the compound's child order after the compound moved children around.
void reindexParts(BodyState& b) {
  for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
    const btCollisionShape* shape = b.compound->getChildShape(i);
    for (size_t k = static_cast<size_t>(i); k < b.parts.size(); ++k)
      if (b.parts[k]->shape == shape) {
        std::swap(b.parts[k], b.parts[i]);
        break;
      }
    b.parts[i]->part = i;
  }
}

void addToWorld(ColliderState& s) {
  WorldState& w = world();
  const bool trigger = s.owner->isTrigger();
  if (s.body && !trigger) {
    BodyState& b = *s.body;
    s.partPose = partPose(s, b);
    b.compound->addChildShape(s.partPose, s.shape);
    s.part = static_cast<int>(b.parts.size());
    b.parts.push_back(&s);
    bodyShapeChanged(b);
  } else {
    if (!s.standalone) s.standalone = new btCollisionObject();
    btCollisionObject& o = *s.standalone;
    o.setCollisionShape(s.shape);
    o.setUserPointer(&s);
    o.setUserIndex(kColliderObject);
    int flags = s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    btTransform t;
    if (!colliderWorldPose(s, t)) {
      reportBadPose(*s.object);
      t = o.getWorldTransform();
    }
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    // A body's trigger travels with it and is looked at every step; a static one sleeps until moved.
    o.forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    insertStandalone(o);
    if (s.body) s.body->triggers.push_back(&s);
  }
  s.inWorld = true;
  ++w.collidersInWorld;
}

void removeFromWorld(ColliderState& s) {
  WorldState& w = world();
  w.pairs.Forget(s.serial);
  if (s.part >= 0) {
    BodyState& b = *s.body;
    b.compound->removeChildShape(s.shape);
    b.parts.erase(std::find(b.parts.begin(), b.parts.end(), &s));
    s.part = -1;
    reindexParts(b);
    bodyShapeChanged(b);
  } else {
    eraseStandalone(w, *s.standalone);
    if (s.body) {
      auto& list = s.body->triggers;
      list.erase(std::find(list.begin(), list.end(), &s));
    }
  }
  s.inWorld = false;
  --w.collidersInWorld;
}

// In the world exactly when enabled on an active object and its body, if any, is simulated.
void refresh(ColliderState& s) {
  const bool want = s.wanted && (!s.body || s.body->inWorld);
  if (want && !s.inWorld) addToWorld(s);
  else if (!want && s.inWorld) removeFromWorld(s);
}

void attachTo(ColliderState& s, BodyState* b) {
  if (s.body == b) return;
  if (s.inWorld) removeFromWorld(s);
  if (s.body) {
    auto& list = s.body->attached;
    list.erase(std::find(list.begin(), list.end(), &s));
  }
  s.body = b;
  if (b) b->attached.push_back(&s);
}

// Colliders at and below `o` that now belong to `b` (stopping at objects with a body of their own).
void adopt(GameObject& o, BodyState& b, std::vector<ColliderState*>& out) {
  if (ObjectEntry* e = findEntry(o)) {
    if (e->body && e->body != &b) return;
    for (ColliderState* s = e->colliders; s; s = s->next) out.push_back(s);
  }
  for (Transform* child : o.transform().children()) adopt(child->gameObject(), b, out);
}

// The collider's size, centre or scale changed.
void rebuildShape(ColliderState& s) {
  buildShape(s);
  if (!s.inWorld) return;
  if (s.part >= 0) {
    s.partPose = partPose(s, *s.body);
    s.body->compound->updateChildTransform(s.part, s.partPose, true);
    bodyShapeChanged(*s.body);
  } else {
    s.standalone->setCollisionShape(s.shape);
    placeStandalone(s);
  }
}

void teleport(BodyState& b) {
  btTransform t;
  if (!bodyWorldPose(b, t)) return reportBadPose(*b.object);
  if (t == b.lastPose) return;
  b.lastPose = t;
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  world().world.updateSingleAabb(b.rb);
}

void onMoved(ColliderState& s) {
  // A new parent may put the collider under another body.
  if (s.wanted) {
    BodyState* now = resolveBody(s.object);
    if (now != s.body) {
      attachTo(s, now);
      refresh(s);
      return;
    }
  }
  if (!s.inWorld) return;
  if (absolute(s.object->transform().lossyScale()) != s.scale) return rebuildShape(s);
  if (s.part >= 0) {
    const btTransform p = partPose(s, *s.body);
    if (!(p == s.partPose)) {
      s.partPose = p;
      s.body->compound->updateChildTransform(s.part, p, true);
      world().world.updateSingleAabb(s.body->rb);
    }
  } else {
    placeStandalone(s);
  }
}

// Brings the world up to the transforms the game moved since the last step.
void syncMoved() {
  auto& moved = GameObject::MovedList();
  for (size_t i = 0; i < moved.size(); ++i) {
    GameObject* o = moved[i];
    o->ClearMovedMark();
    ObjectEntry* e = findEntry(*o);
    if (!e) continue;
    if (e->body && e->body->object == o && e->body->inWorld) teleport(*e->body);
    for (ColliderState* s = e->colliders; s; s = s->next)
      if (s->object == o) onMoved(*s);
  }
  moved.clear();
}

void writeBack(WorldState& w) {
  for (BodyState* b : w.bodies) {
    if (b->owner->isKinematic()) continue;
    const btTransform& t = b->rb->getWorldTransform();
    if (t == b->lastPose) continue;
    b->lastPose = t;
    Transform& tr = b->object->transform();
    const Quat q = b->owner->freezeRotation() ? tr.rotation() : fromBt(t.getRotation());
    tr.SetWorldPoseFromPhysics(fromBt(t.getOrigin()), q);
    for (ColliderState* s : b->triggers) placeStandalone(*s);
  }
}

// The solid contacts of the step (its trigger overlaps went in as they were found).
void collectTouches(WorldState& w) {
  const int manifolds = w.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > PhysicsWorld::kContactThreshold) continue;
      ColliderState* a = colliderOf(o0, p.m_index0);
      ColliderState* b = colliderOf(o1, p.m_index1);
      if (!a || !b || a == b) continue;
      const Vec3 point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
      // Bullet's normal points from the second object toward the first.
      w.pairs.Add(*a->owner, a->serial, *b->owner, b->serial, point, fromBt(p.m_normalWorldOnB), p.getDistance());
    }
  }
}

class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  explicit RayCallback(bool triggers) : triggers_(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return triggers_ || o->hasContactResponse();
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    ColliderState* s = colliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!s) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = s;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  ColliderState* hit = nullptr;
  btVector3 normal{0, 0, 0};

 private:
  bool triggers_;
};

}  // namespace

Vec3 PhysicsWorld::gravity() { return gravityValue(); }

void PhysicsWorld::setGravity(const Vec3& g) {
  if (!finite(g)) {
    Log::Error("Physics: gravity must be finite; kept the old one");
    return;
  }
  gravityValue() = g;
  if (!g_world) return;
  g_world->world.setGravity(toBt(g));
  // Bullet leaves bodies alone that opt out of world gravity; ours do so exactly when they do
  // not use gravity, so that is already right.
}

void PhysicsWorld::Step(double dt) {
  if (!g_world) {
    for (GameObject* o : GameObject::MovedList()) o->ClearMovedMark();
    GameObject::MovedList().clear();
    return;
  }
  WorldState& w = *g_world;
  syncMoved();
  w.pairs.BeginStep();
  if (!w.bodies.empty() && dt > 0) {
    w.world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    writeBack(w);
    collectTouches(w);
  }
  w.pairs.EndStep();
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers) {
  hit = RaycastHit{};
  if (!g_world || !finite(origin) || !finite(direction) || !(maxDistance > 0)) return false;
  const float length = glm::length(direction);
  if (!(length > 1e-12f)) return false;
  const float reach = std::min(maxDistance, kMaxRayDistance);
  syncMoved();
  const Vec3 dir = direction / length;
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * reach);
  RayCallback cb(hitTriggers);
  g_world->world.rayTest(from, to, cb);
  if (!cb.hit) return false;
  hit.collider = cb.hit->owner;
  hit.distance = cb.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(fromBt(cb.normal));
  return true;
}

void PhysicsWorld::SyncMoved() {
  if (g_world) syncMoved();
}

GameObject* PhysicsWorld::DispatchClick(const Vec3& origin, const Vec3& direction, float maxDistance) {
  RaycastHit hit;
  if (!Raycast(origin, direction, maxDistance, hit, true)) return nullptr;
  GameObject& o = hit.collider->gameObject();
  const std::vector<Component*>& components = o.components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    if (c->isActiveAndEnabled() && !c->destroyPending()) c->OnMouseDown();
  }
  return &o;
}

void PhysicsWorld::Reset() {
  gravityValue() = Vec3(0, kDefaultGravityY, 0);
  if (!g_world) return;
  WorldState* w = g_world;
  g_world = nullptr;
  // Components still alive lose their state; they make a new one if enabled again.
  std::vector<ColliderState*> colliders = std::move(w->colliders);
  std::vector<BodyState*> bodies = std::move(w->liveBodies);
  for (ColliderState* s : colliders) {
    s->owner->state_ = nullptr;
    if (s->standalone) eraseStandalone(*w, *s->standalone);
  }
  for (BodyState* b : bodies) b->owner->state_ = nullptr;
  delete w;  // takes the bodies out of the broadphase
  for (ColliderState* s : colliders) {
    delete s->standalone;
    delete s->shape;
    delete s;
  }
  for (BodyState* b : bodies) {
    delete b->rb;
    delete b->compound;
    delete b;
  }
}

int PhysicsWorld::bodyCount() { return g_world ? static_cast<int>(g_world->bodies.size()) : 0; }
int PhysicsWorld::colliderCount() { return g_world ? g_world->collidersInWorld : 0; }
int PhysicsWorld::touchingPairs() { return g_world ? static_cast<int>(g_world->pairs.touching()) : 0; }

// --- the components' side ---

PhysicsWorld::ColliderState* PhysicsWorld::AttachCollider(Collider& c) {
  WorldState& w = world();
  auto* s = new ColliderState;
  s->owner = &c;
  s->object = &c.gameObject();
  s->serial = w.nextSerial++;
  s->kind = c.geometry().shape;
  buildShape(*s);
  ObjectEntry& e = entryOf(*s->object);
  s->next = e.colliders;
  e.colliders = s;
  s->liveIndex = w.colliders.size();
  w.colliders.push_back(s);
  s->object->WatchMoves();
  return s;
}

void PhysicsWorld::DetachCollider(ColliderState*& sRef) {
  ColliderState* s = sRef;
  if (!s || !g_world) return;
  WorldState& w = *g_world;
  s->wanted = false;
  attachTo(*s, nullptr);  // leaves the world and its body
  if (s->inWorld) removeFromWorld(*s);
  if (ObjectEntry* e = findEntry(*s->object)) {
    for (ColliderState** link = &e->colliders; *link; link = &(*link)->next)
      if (*link == s) {
        *link = s->next;
        break;
      }
  }
  w.colliders[s->liveIndex] = w.colliders.back();
  w.colliders[s->liveIndex]->liveIndex = s->liveIndex;
  w.colliders.pop_back();
  delete s->standalone;
  delete s->shape;
  delete s;
  sRef = nullptr;
}

void PhysicsWorld::SetColliderWanted(ColliderState* s, bool wanted) {
  if (!s) return;
  s->wanted = wanted;
  if (wanted) attachTo(*s, resolveBody(s->object));
  refresh(*s);
}

void PhysicsWorld::ColliderGeometryChanged(ColliderState* s) {
  if (s) rebuildShape(*s);
}

void PhysicsWorld::ColliderTriggerChanged(ColliderState* s) {
  if (!s || !s->inWorld) return;
  // A solid part of a body and a trigger live in different places: go out and come back in.
  removeFromWorld(*s);
  refresh(*s);
}

Rigidbody* PhysicsWorld::AttachedBody(const ColliderState* s) {
  if (!s) return nullptr;
  // Resolved whenever the collider is enabled (and again when its object moves).
  if (s->body || s->wanted) return s->body ? s->body->owner : nullptr;
  BodyState* b = resolveBody(s->object);
  return b ? b->owner : nullptr;
}

bool PhysicsWorld::ColliderInWorld(const ColliderState* s) { return s && s->inWorld; }

PhysicsWorld::BodyState* PhysicsWorld::AttachBody(Rigidbody& r) {
  WorldState& w = world();
  auto* b = new BodyState;
  b->owner = &r;
  b->object = &r.gameObject();
  b->compound = new btCompoundShape(false, 2);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->compound);
  info.m_friction = 0;
  info.m_restitution = 0;
  b->rb = new btRigidBody(info);
  b->rb->setUserPointer(b);
  b->rb->setUserIndex(kBodyObject);
  b->rb->setLinearVelocity(toBt(r.velocity_));
  b->rb->setAngularVelocity(toBt(r.angularVelocity_));
  ObjectEntry& e = entryOf(*b->object);
  e.body = b;
  b->liveIndex = w.liveBodies.size();
  w.liveBodies.push_back(b);
  b->object->WatchMoves();
  applyBodySettings(*b);
  // Colliders already there (static until now) become its parts.
  w.scratch.clear();
  adopt(*b->object, *b, w.scratch);
  for (ColliderState* s : w.scratch)
    if (s->wanted && resolveBody(s->object) == b) {
      attachTo(*s, b);
      refresh(*s);
    }
  return b;
}

void PhysicsWorld::DetachBody(BodyState*& bRef) {
  BodyState* b = bRef;
  if (!b || !g_world) return;
  WorldState& w = *g_world;
  SetBodyWanted(b, false);
  b->owner->velocity_ = fromBt(b->rb->getLinearVelocity());
  b->owner->angularVelocity_ = fromBt(b->rb->getAngularVelocity());
  if (ObjectEntry* e = findEntry(*b->object)) e->body = nullptr;
  // Its colliders fall to a body further up, or become static, unless they are going too.
  std::vector<ColliderState*> attached;
  attached.swap(b->attached);
  for (ColliderState* s : attached) s->body = nullptr;
  for (ColliderState* s : attached) {
    if (dying(*s)) continue;
    if (BodyState* up = resolveBody(s->object)) attachTo(*s, up);
    refresh(*s);
  }
  w.liveBodies[b->liveIndex] = w.liveBodies.back();
  w.liveBodies[b->liveIndex]->liveIndex = b->liveIndex;
  w.liveBodies.pop_back();
  delete b->rb;
  delete b->compound;
  delete b;
  bRef = nullptr;
}

void PhysicsWorld::SetBodyWanted(BodyState* b, bool wanted) {
  if (!b) return;
  WorldState& w = world();
  b->wanted = wanted;
  if (wanted && !b->inWorld) {
    btTransform t;
    if (!bodyWorldPose(*b, t)) {
      reportBadPose(*b->object);
      t = b->rb->getWorldTransform();
    }
    b->rb->setWorldTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    b->lastPose = t;
    applyBodySettings(*b);
    w.world.addRigidBody(b->rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->rb->forceActivationState(DISABLE_DEACTIVATION);
    applyBodySettings(*b);
    b->inWorld = true;
    w.bodies.push_back(b);
    for (size_t i = 0; i < b->attached.size(); ++i) refresh(*b->attached[i]);
  } else if (!wanted && b->inWorld) {
    b->inWorld = false;
    for (size_t i = 0; i < b->attached.size(); ++i) refresh(*b->attached[i]);
    w.world.removeRigidBody(b->rb);
    w.bodies.erase(std::find(w.bodies.begin(), w.bodies.end(), b));
  }
}

void PhysicsWorld::BodySettingsChanged(BodyState* b) {
  if (!b) return;
  applyBodySettings(*b);
  if (b->inWorld) {
    b->rb->forceActivationState(DISABLE_DEACTIVATION);
    world().world.updateSingleAabb(b->rb);
  }
}

Vec3 PhysicsWorld::BodyVelocity(const BodyState* b) { return fromBt(b->rb->getLinearVelocity()); }

void PhysicsWorld::SetBodyVelocity(BodyState* b, const Vec3& v) {
  b->rb->setLinearVelocity(toBt(v));
}

Vec3 PhysicsWorld::BodyAngularVelocity(const BodyState* b) { return fromBt(b->rb->getAngularVelocity()); }

void PhysicsWorld::SetBodyAngularVelocity(BodyState* b, const Vec3& w) { b->rb->setAngularVelocity(toBt(w)); }

bool PhysicsWorld::BodyInWorld(const BodyState* b) { return b && b->inWorld; }

}  // namespace rr
