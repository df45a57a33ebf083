#include "platform/engine/PhysicsPairs.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody.h"

namespace rr {

namespace {
bool keyLess(uint64_t alo, uint64_t ahi, uint64_t blo, uint64_t bhi) { return alo != blo ? alo < blo : ahi < bhi; }
}  // namespace

void PhysicsPairs::BeginStep() { current_.clear(); }

void PhysicsPairs::Add(Collider& a, uint64_t keyA, Collider& b, uint64_t keyB, const Vec3& point,
                       const Vec3& normalTowardA, float distance) {
  Touch t;
  if (keyA < keyB) {
    t.lo = keyA, t.hi = keyB, t.a = &a, t.b = &b, t.normal = normalTowardA;
  } else {
    t.lo = keyB, t.hi = keyA, t.a = &b, t.b = &a, t.normal = -normalTowardA;
  }
  t.point = point;
  t.distance = distance;
  t.trigger = a.isTrigger() || b.isTrigger();
  current_.push_back(t);
}

void PhysicsPairs::fill(Side& side, Collider& c) {
  GameObject& o = c.gameObject();
  side.collider = Ref<Collider>(&c);
  side.object = Ref<GameObject>(&o);
  Rigidbody* body = c.attachedRigidbody();
  side.body = Ref<Rigidbody>(body);
  side.bodyObject = body && &body->gameObject() != &o ? Ref<GameObject>(&body->gameObject()) : Ref<GameObject>();
  side.tag.assign(o.tag());
}

PhysicsPairs::View PhysicsPairs::live(Collider& c) {
  View v;
  v.collider = &c;
  v.object = &c.gameObject();
  v.objectRef = Ref<GameObject>(v.object);
  v.body = c.attachedRigidbody();
  if (v.body && &v.body->gameObject() != v.object) v.bodyObject = &v.body->gameObject();
  v.tag = v.object->tag();
  return v;
}

PhysicsPairs::View PhysicsPairs::departed(const Side& s) {
  View v;
  v.collider = s.collider.get();
  v.object = s.object.get();
  v.objectRef = s.object;
  v.bodyObject = s.bodyObject.get();
  v.body = s.body.get();
  v.tag = s.tag;
  return v;
}

void PhysicsPairs::EndStep() {
  // One entry per pair, the deepest point standing for it (the first added among equally deep
  // ones). Step after step nearly every pair is one that touched before: each touch finds its pair
  // in the last step's sorted list, and only the new pairs need sorting.
  // The world adds touches in much the same order every step, so a touch is first looked for
  // where the touch added in its place last step ended up; only a miss searches.
  const size_t known = touching_.size();
  deepest_.assign(known, kNoTouch);
  order_.clear();
  slot_.resize(current_.size());
  for (size_t i = 0; i < current_.size(); ++i) {
    const Touch& t = current_[i];
    size_t k = i < place_.size() ? place_[i] : known;
    if (k >= known || touching_[k].lo != t.lo || touching_[k].hi != t.hi) {
      k = static_cast<size_t>(std::lower_bound(touching_.begin(), touching_.end(), t,
                                               [](const Touch& x, const Touch& y) {
                                                 return keyLess(x.lo, x.hi, y.lo, y.hi);
                                               }) -
                              touching_.begin());
      if (k < known && (touching_[k].lo != t.lo || touching_[k].hi != t.hi)) k = known;
    }
    slot_[i] = static_cast<uint32_t>(k);
    if (k < known) {
      uint32_t& d = deepest_[k];
      if (d == kNoTouch || t.distance < current_[d].distance) d = static_cast<uint32_t>(i);
    } else {
      order_.push_back(Key{t.lo, t.hi, t.distance, static_cast<uint32_t>(i)});
    }
  }
  std::sort(order_.begin(), order_.end(), [](const Key& x, const Key& y) {
    if (x.lo != y.lo) return x.lo < y.lo;
    if (x.hi != y.hi) return x.hi < y.hi;
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.index < y.index;
  });

  // The last step's pairs and the new ones, in pair order: ends, stays and begins.
  events_.clear();
  sorted_.clear();
  auto queue = [this](Phase phase, const Touch& t) {
    events_.push_back(Event{phase, t.trigger, Ref<Collider>(t.a), Ref<Collider>(t.b), t.point, t.normal});
  };
  size_t i = 0, j = 0;
  // Where each known pair goes in the new list, for the guesses of the next step.
  movedTo_.assign(known, 0);
  place_.resize(current_.size());
  while (i < known || j < order_.size()) {
    if (j == order_.size() || (i < known && keyLess(touching_[i].lo, touching_[i].hi, order_[j].lo, order_[j].hi))) {
      if (deepest_[i] == kNoTouch) {
        queue(Phase::End, touching_[i]);
      } else {
        movedTo_[i] = static_cast<uint32_t>(sorted_.size());
        sorted_.push_back(current_[deepest_[i]]);
        queue(Phase::Stay, sorted_.back());
      }
      ++i;
    } else {
      const uint32_t at = static_cast<uint32_t>(sorted_.size());
      sorted_.push_back(current_[order_[j].index]);
      queue(Phase::Begin, sorted_.back());
      // The rest of this pair's touches are shallower.
      const Key first = order_[j];
      for (; j < order_.size() && order_[j].lo == first.lo && order_[j].hi == first.hi; ++j) place_[order_[j].index] = at;
    }
  }
  for (size_t n = 0; n < current_.size(); ++n)
    if (slot_[n] < known) place_[n] = movedTo_[slot_[n]];
  touching_.swap(sorted_);
  sorted_.clear();
  current_.clear();

  // Ends of departed colliders first, then the comparison in pair order. Handlers may take more
  // colliders out meanwhile; their ends wait in pending_ for the next step.
  const size_t departures = pendingCount_;
  departing_.swap(pending_);
  pendingCount_ = 0;
  for (size_t k = 0; k < departures; ++k) {
    const Departure& d = departing_[k];
    deliver(Phase::End, d.trigger, departed(d.a), departed(d.b), d.point, d.normal);
  }
  for (size_t k = 0; k < events_.size(); ++k) {
    const Event& e = events_[k];
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    // Most pairs stay touching step after step (the proximity volumes hold a hundred colliders);
    // their stays go only where a component would hear them. Asked at delivery, so that a listener
    // added by an earlier handler of this step hears the rest.
    if (e.phase == Phase::Stay && !heard(*a, e.trigger) && !heard(*b, e.trigger)) continue;
    deliver(e.phase, e.trigger, live(*a), live(*b), e.point, e.normal);
  }
}

bool PhysicsPairs::heard(const Collider& c, bool trigger) {
  const uint32_t hook = trigger ? Component::kTriggerStay : Component::kCollisionStay;
  if (c.gameObject().componentHooks() & hook) return true;
  const Rigidbody* body = c.attachedRigidbody();
  return body && (body->gameObject().componentHooks() & hook);
}

void PhysicsPairs::Forget(uint64_t key) {
  size_t kept = 0;
  for (size_t i = 0; i < touching_.size(); ++i) {
    const Touch& t = touching_[i];
    if (t.lo != key && t.hi != key) {
      touching_[kept++] = t;
      continue;
    }
    if (pendingCount_ == pending_.size()) pending_.emplace_back();
    Departure& d = pending_[pendingCount_++];
    d.trigger = t.trigger;
    fill(d.a, *t.a);
    fill(d.b, *t.b);
    d.point = t.point;
    d.normal = t.normal;
  }
  touching_.resize(kept);
}

void PhysicsPairs::Clear() {
  touching_.clear();
  current_.clear();
  sorted_.clear();
  place_.clear();
  events_.clear();
  pendingCount_ = 0;
}

void PhysicsPairs::deliver(Phase phase, bool trigger, const View& a, const View& b, const Vec3& point,
                           const Vec3& normalTowardA) {
  deliverTo(phase, trigger, a, b, point, normalTowardA);
  deliverTo(phase, trigger, b, a, point, -normalTowardA);
}

void PhysicsPairs::deliverTo(Phase phase, bool trigger, const View& self, const View& other, const Vec3& point,
                             const Vec3& normalTowardSelf) {
  if (!self.object && !self.bodyObject) return;
  if (trigger) {
    if (!other.collider) return;  // nothing to hand over
  } else {
    collision_.gameObject = other.objectRef;
    collision_.object = other.object;
    collision_.collider = other.collider;
    collision_.rigidbody = other.body;
    tag_.assign(other.tag);
    collision_.tag = tag_;
    collision_.normal = normalTowardSelf;
    collision_.point = point;
  }
  if (self.object) call(*self.object, phase, trigger, other.collider);
  if (self.bodyObject && self.bodyObject != self.object) call(*self.bodyObject, phase, trigger, other.collider);
}

void PhysicsPairs::call(GameObject& receiver, Phase phase, bool trigger, Collider* otherCollider) {
  if (!receiver.activeInHierarchy()) return;
  // By index: a handler may add components.
  const std::vector<Component*>& components = receiver.components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    if (c->destroyPending()) continue;
    if (trigger) {
      switch (phase) {
        case Phase::Begin: c->OnTriggerEnter(*otherCollider); break;
        case Phase::Stay: c->OnTriggerStay(*otherCollider); break;
        case Phase::End: c->OnTriggerExit(*otherCollider); break;
      }
    } else {
      switch (phase) {
        case Phase::Begin: c->OnCollisionEnter(collision_); break;
        case Phase::Stay: c->OnCollisionStay(collision_); break;
        case Phase::End: c->OnCollisionExit(collision_); break;
      }
    }
  }
}

}  // namespace rr
