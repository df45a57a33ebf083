#pragma once
// The touching collider pairs of the physics world and the events they make. After each step the
// world lists the pairs that touch now; compared with the pairs of the step before, a new pair
// begins, a pair still there continues and a pair gone ends. A collider that leaves the world
// (disabled, deactivated, destroyed) ends its pairs at once; those ends go out with the next step's
// events. Events go out in a fixed order, to the components of both sides.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Collision.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace rr {

class Collider;
class GameObject;
class Rigidbody;

class PhysicsPairs {
 public:
  // A new list of touching pairs follows.
  void BeginStep();
  // One contact point of a touching pair. `key` orders colliders (older first) and tells them
  // apart; a pair may be added any number of times, the deepest point stands for it. The normal
  // points from b toward a.
  void Add(Collider& a, uint64_t keyA, Collider& b, uint64_t keyB, const Vec3& point, const Vec3& normalTowardA,
           float distance);
  // Compares with the step before and delivers the events (the ends of departed colliders first).
  void EndStep();
  // `c` leaves the world: its pairs end now; the ends go out with the next step's events.
  void Forget(uint64_t key);
  // Drops every pair and pending event without delivering anything.
  void Clear();

  size_t touching() const { return touching_.size(); }

 private:
  enum class Phase : uint8_t { Begin, Stay, End };

  struct Touch {
    uint64_t lo = 0, hi = 0;
    Collider* a = nullptr;  // the side with key `lo`
    Collider* b = nullptr;
    Vec3 point{0};
    Vec3 normal{0};  // from b toward a
    float distance = 0;
    bool trigger = false;
  };

  // A pair found by the comparison: both colliders are in the world and alive during delivery
  // (destroys wait for the end of the frame); the handles are checked all the same.
  struct Event {
    Phase phase = Phase::Begin;
    bool trigger = false;
    Ref<Collider> a, b;
    Vec3 point{0};
    Vec3 normal{0};  // from b toward a
  };

  // One side of a pair whose collider left the world, as it was when it left.
  struct Side {
    Ref<Collider> collider;
    Ref<GameObject> object;
    Ref<GameObject> bodyObject;  // the body's object when it is an ancestor of `object`
    Ref<Rigidbody> body;
    std::string tag;
  };
  struct Departure {
    bool trigger = false;
    Side a, b;
    Vec3 point{0};
    Vec3 normal{0};
  };

  // Who hears about one side, and what it is told about the other.
  struct View {
    GameObject* object = nullptr;
    GameObject* bodyObject = nullptr;
    Collider* collider = nullptr;
    Ref<GameObject> objectRef;
    Rigidbody* body = nullptr;
    std::string_view tag;
  };

  static void fill(Side& side, Collider& c);
  static View live(Collider& c);
  // Whether a component on the collider's object or on its body's would hear a stay.
  static bool heard(const Collider& c, bool trigger);
  static View departed(const Side& s);
  void deliver(Phase phase, bool trigger, const View& a, const View& b, const Vec3& point, const Vec3& normalTowardA);
  void deliverTo(Phase phase, bool trigger, const View& self, const View& other, const Vec3& point,
                 const Vec3& normalTowardSelf);
  void call(GameObject& receiver, Phase phase, bool trigger, Collider* otherCollider);

  // What the sort of a step's touches moves about: the pair, the depth and where the touch is.
  struct Key {
    uint64_t lo = 0, hi = 0;
    float distance = 0;
    uint32_t index = 0;
  };

  std::vector<Touch> touching_;  // sorted by (lo, hi)
  std::vector<Touch> current_;   // this step's touches, as added
  std::vector<Key> order_;             // touches of pairs new this step, sorted
  static constexpr uint32_t kNoTouch = UINT32_MAX;
  std::vector<uint32_t> deepest_;       // by touching_'s index: its deepest touch this step, if any
  std::vector<uint32_t> slot_;          // by current_'s index: the touch's pair in touching_, or past its end
  std::vector<uint32_t> movedTo_;       // by touching_'s index: where a pair still touching goes in the new list
  std::vector<uint32_t> place_;         // by the index a touch was added at: its pair's place in touching_
  std::vector<Touch> sorted_;
  std::vector<Event> events_;
  std::vector<Departure> pending_;  // ends of pairs whose collider left the world
  size_t pendingCount_ = 0;
  std::vector<Departure> departing_;  // the ends being delivered now
  Collision collision_;
  std::string tag_;  // the other side's tag, held for the handlers of one delivery
};

}  // namespace rr
