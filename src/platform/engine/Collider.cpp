/*
 * Ties the component to its record in the physics world through state_. Awake or OnEnable creates
 * the record, whichever runs first, and the enable hooks then ask for it to be in or out of the
 * world. Changes made before the record exists are only stored.
 */
#include "platform/engine/Collider.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace rr {

Collider::~Collider() {
  if (state_) PhysicsWorld::DetachCollider(state_);
}

void Collider::setIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (state_) PhysicsWorld::ColliderTriggerChanged(state_);
}

void Collider::setCenter(const Vec3& c) {
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
    Log::Error("Collider on \"" + gameObject().name() + "\": centre must be finite; kept the old one");
    return;
  }
  center_ = c;
  geometryChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return state_ ? PhysicsWorld::AttachedBody(state_) : nullptr; }

bool Collider::inWorld() const { return state_ && PhysicsWorld::ColliderInWorld(state_); }

void Collider::Awake() {
  if (!state_) state_ = PhysicsWorld::AttachCollider(*this);
}

void Collider::OnEnable() {
  if (!state_) state_ = PhysicsWorld::AttachCollider(*this);
  PhysicsWorld::SetColliderWanted(state_, true);
}

void Collider::OnDisable() {
  if (state_) PhysicsWorld::SetColliderWanted(state_, false);
}

void Collider::OnDestroy() {
  if (state_) PhysicsWorld::DetachCollider(state_);
}

void Collider::geometryChanged() {
  // Before attachment there is no shape to rebuild, so setters may run early.
  if (state_) PhysicsWorld::ColliderGeometryChanged(state_);
}

bool Collider::acceptLength(float v, const char* what) const {
  // Zero passes. NaN, infinities and negative values are logged, and the false result tells the
  // setter to leave its field alone.
  if (std::isfinite(v) && v >= 0) return true;
  Log::Error("Collider on \"" + gameObject().name() + "\": " + what + " must be finite and not negative (got " +
             std::to_string(v) + "); kept the old value");
  return false;
}

}  // namespace rr
