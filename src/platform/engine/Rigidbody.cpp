/*
 * Keeps a body's settings and velocities in the component and passes them on to PhysicsWorld once
 * it is attached there. While state_ is null the setters only store their values; afterwards the
 * velocity getters read the world, so velocity_ and angularVelocity_ need not match the current
 * motion. Awake or OnEnable attaches, enabling and disabling tell the world whether the body is
 * wanted, and OnDestroy or the destructor detaches.
 */
#include "platform/engine/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace rr {

Rigidbody::~Rigidbody() {
  if (state_) PhysicsWorld::DetachBody(state_);
}

Vec3 Rigidbody::velocity() const { return state_ ? PhysicsWorld::BodyVelocity(state_) : velocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
  if (!acceptVector(v, "velocity")) return;
  velocity_ = v;
  if (state_) PhysicsWorld::SetBodyVelocity(state_, v);
}

Vec3 Rigidbody::angularVelocity() const {
  return state_ ? PhysicsWorld::BodyAngularVelocity(state_) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (!acceptVector(w, "angular velocity")) return;
  // With rotation frozen, a spin of (0, 2, 0) is stored and passed on as (0, 0, 0).
  angularVelocity_ = freezeRotation_ ? Vec3(0) : w;
  if (state_) PhysicsWorld::SetBodyAngularVelocity(state_, angularVelocity_);
}

void Rigidbody::setMass(float m) {
  // NaN and positive infinity both pass the m < 0 test, so isfinite has to catch them; 0 is
  // accepted.
  if (!std::isfinite(m) || m < 0) {
    Log::Error("Rigidbody on \"" + gameObject().name() + "\": mass must be finite and not negative (got " +
               std::to_string(m) + "); kept " + std::to_string(mass_));
    return;
  }
  mass_ = m;
  if (state_) PhysicsWorld::BodySettingsChanged(state_);
}

void Rigidbody::setUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  if (state_) PhysicsWorld::BodySettingsChanged(state_);
}

void Rigidbody::setIsKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (state_) PhysicsWorld::BodySettingsChanged(state_);
}

void Rigidbody::setFreezeRotation(bool on) {
  if (freezeRotation_ == on) return;
  freezeRotation_ = on;
  // Turning the freeze off again does not bring the stored spin back.
  if (on) angularVelocity_ = Vec3(0);
  if (state_) PhysicsWorld::BodySettingsChanged(state_);
}

bool Rigidbody::inWorld() const { return state_ && PhysicsWorld::BodyInWorld(state_); }

void Rigidbody::Awake() {
  if (!state_) state_ = PhysicsWorld::AttachBody(*this);
}

void Rigidbody::OnEnable() {
  if (!state_) state_ = PhysicsWorld::AttachBody(*this);
  PhysicsWorld::SetBodyWanted(state_, true);
}

void Rigidbody::OnDisable() {
  if (state_) PhysicsWorld::SetBodyWanted(state_, false);
}

void Rigidbody::OnDestroy() {
  if (state_) PhysicsWorld::DetachBody(state_);
}

bool Rigidbody::acceptVector(const Vec3& v, const char* what) const {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  Log::Error("Rigidbody on \"" + gameObject().name() + "\": " + what + " must be finite; kept the old one");
  return false;
}

}  // namespace rr
