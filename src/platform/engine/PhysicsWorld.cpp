#include "platform/engine/PhysicsWorld.h"

namespace rr {
namespace {
Vec3& g() {
  static Vec3 v(0, PhysicsWorld::kDefaultGravityY, 0);
  return v;
}
}  // namespace
Vec3 PhysicsWorld::gravity() { return g(); }
void PhysicsWorld::setGravity(const Vec3& v) { g() = v; }
void PhysicsWorld::Step(double) {}
bool PhysicsWorld::Raycast(const Vec3&, const Vec3&, float, RaycastHit&, bool) { return false; }
void PhysicsWorld::Reset() { g() = Vec3(0, kDefaultGravityY, 0); }
int PhysicsWorld::bodyCount() { return 0; }
int PhysicsWorld::touchingPairs() { return 0; }
}  // namespace rr
