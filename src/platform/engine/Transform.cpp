/*
 * Keeps a tree of local poses and derives world matrices from them on demand. Setters store local
 * values and call markDirty, which flags the node and its descendants and tells each newly flagged
 * owner; localToWorld later rebuilds the matrix, cleaning the ancestors first. World-space setters
 * convert into the parent's space and store the result locally. Parent and child pointers mirror
 * each other, so both sides must change together.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"

namespace rr {

namespace {
// Scaling the rotation's columns equals multiplying by a scale matrix on the right: a point is
// scaled, then turned, then moved.
Mat4 compose(const Vec3& p, const Quat& q, const Vec3& s) {
  Mat4 m = glm::mat4_cast(q);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1);
  return m;
}
}  // namespace

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markDirty();
}

const Mat4& Transform::localToWorld() const {
  if (worldDirty_) {
    // Asking the parent for its matrix cleans the whole chain above, so a clean node never sits
    // under a dirty one.
    world_ = parentMatrix() * compose(localPosition_, localRotation_, localScale_);
    worldDirty_ = false;
  }
  return world_;
}

Mat4 Transform::parentMatrix() const { return parent_ ? parent_->localToWorld() : Mat4(1); }

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
  Quat q = localRotation_;
  // Built from the local quaternions rather than the matrix, so scale cannot distort it; each
  // ancestor multiplies on the left.
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplies axis by axis and ignores rotations between the levels.
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::setPosition(const Vec3& world) {
  // Under a parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& worldRotation) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
  // Marking once after both writes means the owner hears of the move with the full pose in place.
  markDirty();
}

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }

void Transform::Translate(const Vec3& delta, Space space) {
  if (space == Space::World) {
    setPosition(position() + delta);
  } else {
    // The delta is turned but not scaled, so its length is in world units even on a scaled object.
    setPosition(position() + rotation() * delta);
  }
}

void Transform::Rotate(const Vec3& degrees, Space space) {
  // A turn by nothing (a spin in a paused game) leaves the rotation as it is: going through the
  // world rotation and back would move its last bits every frame.
  if (degrees == Vec3(0)) return;
  const Quat turn = QuatFromEuler(degrees);
  if (space == Space::Self) {
    // A turn on the right is about the object's own axes; on the left, as below, about the
    // world's.
    setLocalRotation(localRotation_ * turn);
  } else {
    const Quat world = rotation();
    setRotation(turn * world);
  }
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  const Vec3 dir = worldTarget - position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  // glm looks down -z; our objects face +z.
  setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  // Needs an invertible matrix, so no scale in the chain may be zero on any axis.
  return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a loop
  // The world pose must be read before the links change, as all three values depend on the old
  // parent.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    // Relies on this node being in its parent's list: erasing the end iterator would be undefined.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // A world scale of 6 under a parent scale of 2 becomes a local 3. On an axis where the
    // parent's scale is 0, the world value is stored instead of dividing.
    localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRot : worldRot);
  }
  markDirty();
  owner_->OnParentChanged();
}

// Follows one level of children per path part, taking the first match without going back to try a
// sibling of the same name. An empty path gives null, and "arm/" finds the same node as "arm".
Transform* Transform::Find(std::string_view nameOrPath) const {
  const Transform* at = this;
  while (!nameOrPath.empty()) {
    const size_t slash = nameOrPath.find('/');
    const std::string_view part = nameOrPath.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

// Depth first: a match deep under the first child wins over a direct child later in the list.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->owner_->name() == name) return c;
    if (Transform* d = c->FindDeep(name)) return d;
  }
  return nullptr;
}

// Counts a node as its own child, which SetParent's loop check also covers.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Sets the flag directly instead of through markDirty, so this object's owner is not told of a
// move that came from physics. Children that were clean are still announced.
void Transform::SetWorldPoseFromPhysics(const Vec3& world, const Quat& worldRotation) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
  worldDirty_ = true;
  localToWorld();  // clean now, so that the game's next move of this object is announced again
  markChildrenDirty();
}

void Transform::DetachAll() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
  }
  for (Transform* c : children_) c->parent_ = nullptr;
  children_.clear();
  localPosition_ = Vec3(0);
  localRotation_ = Quat(1, 0, 0, 0);
  localScale_ = Vec3(1);
  worldDirty_ = true;
}

void Transform::markDirty() {
  // A dirty node has only dirty descendants, so an already dirty node needs no walk; its move was
  // announced when it became dirty.
  if (worldDirty_) {
    return;
  }
  // The flag is set before the owner is told, so a matrix read during that call already gives the
  // new pose.
  worldDirty_ = true;
  notifyMoved();
  markChildrenDirty();
}

void Transform::markChildrenDirty() {
  for (Transform* c : children_) c->markDirty();
}

void Transform::notifyMoved() { owner_->OnTransformMoved(); }

}  // namespace rr
