#pragma once
// Where an object is: local position, rotation and scale under its parent, with the world pose
// derived (and cached) from the chain of parents.
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace rr {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(QuatFromEuler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  Vec3 lossyScale() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  void setEulerAngles(const Vec3& degrees) { setRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& world, const Quat& worldRotation);

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;

  // Moves by `delta`, read in the object's own axes (Space::Self) or in world axes.
  void Translate(const Vec3& delta, Space space = Space::Self);
  // Turns by Euler angles about the object's own axes or the world's.
  void Rotate(const Vec3& degrees, Space space = Space::Self);
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  const Mat4& localToWorld() const;

  Transform* parent() const { return parent_; }
  // With worldPositionStays the object keeps its world pose; otherwise its local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view nameOrPath) const;
  // Any descendant by name, depth first.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform& ancestor) const;

  // The engine's side: physics writes a dynamic body's world pose back without announcing a move.
  void SetWorldPoseFromPhysics(const Vec3& world, const Quat& worldRotation);
  void DetachAll();

 private:
  void markDirty();
  void markChildrenDirty();
  void notifyMoved();
  Mat4 parentMatrix() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 world_{1};
  mutable bool worldDirty_ = true;
};

}  // namespace rr
