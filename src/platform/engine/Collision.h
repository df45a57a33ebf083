#pragma once
// What a solid contact tells each side about the other. The physics world fills one for every
// contact event (begin, continue, end) and hands it to the components of both objects, each time
// describing the *other* side.
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace rr {

class GameObject;
class Collider;
class Rigidbody;

struct Collision {
  // The object of the other collider. The handle stays safe to keep; it tests false once that
  // object is destroyed (an end of contact can come after the other side is gone).
  Ref<GameObject> gameObject;
  // The same object, valid during the call only; null when it is gone.
  GameObject* object = nullptr;
  // The other collider and the body it belongs to (null when gone, or for a static collider).
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  // The other object's tag, the way the game tells obstacles apart ("die", "ship", ...). When the
  // other side is gone it is the tag it had when it left. Valid during the call only.
  std::string_view tag;
  // Unit contact normal pointing from the other object toward this one, and a contact point, both
  // in world space, from the deepest contact point of the pair.
  Vec3 normal{0};
  Vec3 point{0};

  bool CompareTag(std::string_view t) const { return tag == t; }
};

}  // namespace rr
