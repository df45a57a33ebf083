#pragma once
// The touching collider pairs of the physics world and the events they make. After each step the
// world lists the pairs that touch now; compared with the pairs of the step before, a new pair
// begins, a pair still there continues and a pair gone ends. A collider that leaves the world
// (disabled, deactivated, destroyed) ends its pairs at once; those ends go out with the next step's
// events. Events go out in a fixed order, to the components of both sides.
//
// Nearly every pair touches step after step (the runner's proximity volumes hold a hundred
// colliders each) and nobody hears its stays: such a pair costs a comparison of keys and one flag
// a step. Which pairs anyone hears is worked out again only when some object gains a stay
// handler, at any point of a delivery.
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
  // A trigger pair that overlaps: its events carry no point or normal. Inline: a hundred a step.
  void AddOverlap(Collider& a, uint64_t keyA, Collider& b, uint64_t keyB) {
    Touch& t = current_.emplace_back();
    if (keyA < keyB) {
      t.lo = keyA, t.hi = keyB, t.a = &a, t.b = &b;
    } else {
      t.lo = keyB, t.hi = keyA, t.a = &b, t.b = &a;
    }
  }
  // Compares with the step before and delivers the events (the ends of departed colliders first).
  void EndStep();
  // `c` leaves the world: its pairs end now; the ends go out with the next step's events.
  void Forget(uint64_t key);
  // Drops every pair and pending event without delivering anything.
  void Clear();

  size_t touching() const { return keys_.size() - lostCount_; }

 private:
  enum class Phase : uint8_t { Begin, Stay, End };

  static constexpr uint32_t kNoTouch = UINT32_MAX;

  struct PairKey {
    uint64_t lo = 0, hi = 0;
  };

  // A touch added this step.
  struct Touch {
    uint64_t lo = 0, hi = 0;
    Collider* a = nullptr;  // the side with key `lo`
    Collider* b = nullptr;
    float distance = 0;
    uint32_t contact = kNoTouch;  // its point in points_, none for an overlap
  };
  struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};  // from b toward a
    bool trigger = false;
  };

  // What a touching pair delivers. Both colliders are in the world while the pair is listed: a
  // collider leaving it is forgotten first.
  struct Held {
    Collider* a = nullptr;
    Collider* b = nullptr;
    Vec3 point{0};
    Vec3 normal{0};  // from b toward a
    bool trigger = true;  // overlaps come only from trigger pairs
  };
  // Flags of a listed pair.
  static constexpr uint8_t kBegun = 1;  // new this step
  static constexpr uint8_t kHeard = 2;  // a component on either side would hear its stays
  static constexpr uint8_t kLost = 4;   // a collider of it left the world during this delivery

  // A pair that touched last step and no longer does. The handles are checked at delivery.
  struct Ended {
    uint32_t before = 0;  // the listed pair it goes out ahead of
    bool trigger = false;
    Ref<Collider> a, b;
    Vec3 point{0};
    Vec3 normal{0};
  };
  // A listed pair one of whose colliders left the world while events were going out: it stays in
  // the list (and its event still goes out) until the delivery is over, through these handles.
  struct Lost {
    uint32_t index = 0;
    Ref<Collider> a, b;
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

  // A touch of a pair new this step, for sorting them.
  struct Fresh {
    uint64_t lo = 0, hi = 0;
    float distance = 0;
    uint32_t index = 0;
  };

  void match();
  void keepPairs();
  void mergePairs();
  void deliverAll();
  void deliverListed(size_t k);
  void deliverEnded(size_t e);
  void rehear();
  void endDelivery();
  // What the pair of a touch delivers; an overlap (a trigger pair) has no point.
  Held heldOf(const Touch& t) const;
  void depart(const Held& h);

  static void fill(Side& side, Collider& c);
  static View live(Collider& c);
  // Whether a component on the collider's object or on its body's would hear a stay.
  static bool heard(const Collider& c, bool trigger);
  static View departed(const Side& s);
  void deliver(Phase phase, bool trigger, const View& a, const View& b, const Vec3& point, const Vec3& normalTowardA);
  void deliverTo(Phase phase, bool trigger, const View& self, const View& other, const Vec3& point,
                 const Vec3& normalTowardSelf);
  void call(GameObject& receiver, Phase phase, bool trigger, Collider* otherCollider);

  // The touching pairs, sorted by (lo, hi), in three arrays by the same index: the keys for the
  // comparison, the flags for the walk of a delivery, and what goes out when one is delivered.
  std::vector<PairKey> keys_;
  std::vector<uint8_t> flags_;
  std::vector<Held> held_;
  std::vector<PairKey> nextKeys_;  // the list being built when pairs came or went
  std::vector<uint8_t> nextFlags_;
  std::vector<Held> nextHeld_;
  std::vector<uint32_t> begun_;  // listed pairs flagged kBegun

  std::vector<Touch> current_;  // this step's touches, as added
  std::vector<ContactPoint> points_;
  std::vector<Fresh> fresh_;       // touches of pairs new this step, sorted
  std::vector<uint32_t> deepest_;  // by keys_' index: its deepest touch this step, if any
  std::vector<uint32_t> slot_;     // by current_'s index: the touch's pair in keys_, or past its end
  std::vector<uint32_t> movedTo_;  // by keys_' index: where a pair still touching goes in the new list
  std::vector<uint32_t> place_;    // by the index a touch was added at: its pair's place in keys_
  size_t matched_ = 0;             // listed pairs with a touch this step

  std::vector<Ended> ended_;
  std::vector<Lost> lost_;
  size_t lostCount_ = 0;
  bool delivering_ = false;
  uint64_t heardAsOf_ = UINT64_MAX;  // GameObject::StayHooksGained() when the kHeard flags were set

  std::vector<Departure> pending_;  // ends of pairs whose collider left the world
  size_t pendingCount_ = 0;
  std::vector<Departure> departing_;  // the ends being delivered now
  Collision collision_;
  std::string tag_;  // the other side's tag, held for the handlers of one delivery
};

}  // namespace rr
