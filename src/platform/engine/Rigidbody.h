#pragma once
// A simulated body. The colliders on its object, and on objects below it that have no body of their
// own, make up its shape. A dynamic body falls with the world's gravity (when it uses gravity), is
// pushed by solid contacts, never sleeps, sweeps fast moves so that it cannot pass through thin
// things, and has no friction or bounce. A kinematic body goes where its transform is put and
// pushes dynamic ones without being pushed.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PhysicsWorld.h"

namespace rr {

class Rigidbody final : public Component {
 public:
  // A mass of 0 (the jetpack lift-off sets it) makes a very light body that is still dynamic: it
  // is simulated with this mass.
  static constexpr float kLightestMass = 1e-4f;

  ~Rigidbody() override;

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);  // a non-finite velocity is refused with a logged error
  Vec3 angularVelocity() const;     // radians per second
  void setAngularVelocity(const Vec3& w);

  float mass() const { return mass_; }
  // 0 or more and finite, or refused with a logged error.
  void setMass(float m);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);
  // Physics never turns the body (contacts and its angular velocity leave its rotation alone).
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool on);

  // Simulated now: enabled on an active object.
  bool inWorld() const;

  void Awake() final;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 private:
  friend class PhysicsWorld;
  bool acceptVector(const Vec3& v, const char* what) const;

  PhysicsWorld::BodyState* state_ = nullptr;
  float mass_ = 1;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  // Held here until the body exists in the world's storage.
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
};

}  // namespace rr
