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

void PhysicsPairs::BeginStep() {
  current_.clear();
  points_.clear();
}

void PhysicsPairs::Add(Collider& a, uint64_t keyA, Collider& b, uint64_t keyB, const Vec3& point,
                       const Vec3& normalTowardA, float distance) {
  Touch t;
  ContactPoint p;
  if (keyA < keyB) {
    t.lo = keyA, t.hi = keyB, t.a = &a, t.b = &b, p.normal = normalTowardA;
  } else {
    t.lo = keyB, t.hi = keyA, t.a = &b, t.b = &a, p.normal = -normalTowardA;
  }
  p.point = point;
  p.trigger = a.isTrigger() || b.isTrigger();
  t.distance = distance;
  t.contact = static_cast<uint32_t>(points_.size());
  points_.push_back(p);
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

PhysicsPairs::Held PhysicsPairs::heldOf(const Touch& t) const {
  Held h;
  h.a = t.a;
  h.b = t.b;
  if (t.contact != kNoTouch) {
    const ContactPoint& p = points_[t.contact];
    h.point = p.point;
    h.normal = p.normal;
    h.trigger = p.trigger;
  }
  return h;
}

void PhysicsPairs::EndStep() {
  match();
  // Step after step the pairs are nearly always the same ones: then the list stays as it is and
  // only the contact points of solid pairs are brought up to date.
  if (fresh_.empty() && matched_ == keys_.size()) keepPairs();
  else mergePairs();
  current_.clear();
  points_.clear();
  deliverAll();
}

void PhysicsPairs::match() {
  // One entry per pair, the deepest point standing for it (the first added among equally deep
  // ones). Each touch finds its pair in the last step's sorted list; only the new pairs need
  // sorting. The world adds touches in much the same order every step, so a touch is first looked
  // for where the touch added in its place last step ended up; only a miss searches.
  const size_t known = keys_.size();
  deepest_.assign(known, kNoTouch);
  fresh_.clear();
  matched_ = 0;
  slot_.resize(current_.size());
  for (size_t i = 0; i < current_.size(); ++i) {
    const Touch& t = current_[i];
    size_t k = i < place_.size() ? place_[i] : known;
    if (k >= known || keys_[k].lo != t.lo || keys_[k].hi != t.hi) {
      k = static_cast<size_t>(std::lower_bound(keys_.begin(), keys_.end(), t,
                                               [](const PairKey& x, const Touch& y) {
                                                 return keyLess(x.lo, x.hi, y.lo, y.hi);
                                               }) -
                              keys_.begin());
      if (k < known && (keys_[k].lo != t.lo || keys_[k].hi != t.hi)) k = known;
    }
    slot_[i] = static_cast<uint32_t>(k);
    if (k < known) {
      uint32_t& d = deepest_[k];
      if (d == kNoTouch) {
        d = static_cast<uint32_t>(i);
        ++matched_;
      } else if (t.distance < current_[d].distance) {
        d = static_cast<uint32_t>(i);
      }
    } else {
      fresh_.push_back(Fresh{t.lo, t.hi, t.distance, static_cast<uint32_t>(i)});
    }
  }
}

void PhysicsPairs::keepPairs() {
  // An overlap's pair holds no point, and its colliders are the ones it was listed with.
  place_.resize(current_.size());
  for (size_t i = 0; i < current_.size(); ++i) {
    const uint32_t k = slot_[i];
    place_[i] = k;
    const Touch& t = current_[i];
    if (t.contact != kNoTouch && deepest_[k] == i) held_[k] = heldOf(t);
  }
}

void PhysicsPairs::mergePairs() {
  std::sort(fresh_.begin(), fresh_.end(), [](const Fresh& x, const Fresh& y) {
    if (x.lo != y.lo) return x.lo < y.lo;
    if (x.hi != y.hi) return x.hi < y.hi;
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.index < y.index;
  });
  // The last step's pairs and the new ones, in pair order: ends, stays and begins.
  const size_t known = keys_.size();
  nextKeys_.clear();
  nextFlags_.clear();
  nextHeld_.clear();
  ended_.clear();
  begun_.clear();
  // Where each known pair goes in the new list, for the guesses of the next step.
  movedTo_.assign(known, 0);
  place_.resize(current_.size());
  size_t i = 0, j = 0;
  while (i < known || j < fresh_.size()) {
    if (j == fresh_.size() || (i < known && keyLess(keys_[i].lo, keys_[i].hi, fresh_[j].lo, fresh_[j].hi))) {
      const Held& h = held_[i];
      if (deepest_[i] == kNoTouch) {
        ended_.push_back(Ended{static_cast<uint32_t>(nextKeys_.size()), h.trigger, Ref<Collider>(h.a),
                               Ref<Collider>(h.b), h.point, h.normal});
      } else {
        movedTo_[i] = static_cast<uint32_t>(nextKeys_.size());
        nextKeys_.push_back(keys_[i]);
        nextFlags_.push_back(flags_[i] & kHeard);
        const Touch& t = current_[deepest_[i]];
        nextHeld_.push_back(t.contact != kNoTouch ? heldOf(t) : h);
      }
      ++i;
    } else {
      const uint32_t at = static_cast<uint32_t>(nextKeys_.size());
      const Touch& t = current_[fresh_[j].index];
      const Held h = heldOf(t);
      nextKeys_.push_back(PairKey{t.lo, t.hi});
      nextHeld_.push_back(h);
      nextFlags_.push_back(kBegun | (heard(*h.a, h.trigger) || heard(*h.b, h.trigger) ? kHeard : 0));
      begun_.push_back(at);
      // The rest of this pair's touches are shallower.
      const Fresh first = fresh_[j];
      for (; j < fresh_.size() && fresh_[j].lo == first.lo && fresh_[j].hi == first.hi; ++j)
        place_[fresh_[j].index] = at;
    }
  }
  for (size_t n = 0; n < current_.size(); ++n)
    if (slot_[n] < known) place_[n] = movedTo_[slot_[n]];
  keys_.swap(nextKeys_);
  flags_.swap(nextFlags_);
  held_.swap(nextHeld_);
}

void PhysicsPairs::deliverAll() {
  // Handlers may take colliders out meanwhile: their pairs stay listed, marked lost, until the
  // delivery is over, and their ends wait in pending_ for the next step.
  delivering_ = true;
  const size_t departures = pendingCount_;
  departing_.swap(pending_);
  pendingCount_ = 0;
  for (size_t k = 0; k < departures; ++k) {
    const Departure& d = departing_[k];
    deliver(Phase::End, d.trigger, departed(d.a), departed(d.b), d.point, d.normal);
  }
  size_t e = 0;
  for (size_t k = 0; k < keys_.size(); ++k) {
    for (; e < ended_.size() && ended_[e].before <= k; ++e) deliverEnded(e);
    if (k >= keys_.size()) break;
    // A stay goes only where a component would hear it. Who would is asked again whenever some
    // object gained a stay handler, so that a listener added by an earlier handler of this step
    // hears the rest.
    if (!(flags_[k] & (kBegun | kLost))) {
      if (heardAsOf_ != GameObject::StayHooksGained()) rehear();
      if (!(flags_[k] & kHeard)) continue;
    }
    deliverListed(k);
  }
  for (; e < ended_.size(); ++e) deliverEnded(e);
  endDelivery();
}

void PhysicsPairs::deliverEnded(size_t e) {
  const Ended d = ended_[e];
  Collider* a = d.a.get();
  Collider* b = d.b.get();
  if (a && b) deliver(Phase::End, d.trigger, live(*a), live(*b), d.point, d.normal);
}

void PhysicsPairs::deliverListed(size_t k) {
  const Held h = held_[k];
  const bool begun = (flags_[k] & kBegun) != 0;
  Collider* a = h.a;
  Collider* b = h.b;
  if (flags_[k] & kLost) {
    // Out of the world since the step: through its handles, and heard as things are now.
    for (const Lost& l : lost_)
      if (l.index == k) {
        a = l.a.get();
        b = l.b.get();
        break;
      }
    if (!a || !b) return;
    if (!begun && !heard(*a, h.trigger) && !heard(*b, h.trigger)) return;
  }
  deliver(begun ? Phase::Begin : Phase::Stay, h.trigger, live(*a), live(*b), h.point, h.normal);
}

void PhysicsPairs::rehear() {
  // A listed pair's colliders, their objects and their bodies stay the same while it is listed;
  // what they hear changes only by a component gained.
  heardAsOf_ = GameObject::StayHooksGained();
  for (size_t k = 0; k < keys_.size(); ++k) {
    if (flags_[k] & kLost) continue;
    const Held& h = held_[k];
    const bool now = heard(*h.a, h.trigger) || heard(*h.b, h.trigger);
    flags_[k] = static_cast<uint8_t>(now ? flags_[k] | kHeard : flags_[k] & ~kHeard);
  }
}

void PhysicsPairs::endDelivery() {
  for (uint32_t k : begun_)
    if (k < flags_.size()) flags_[k] &= static_cast<uint8_t>(~kBegun);
  begun_.clear();
  if (lostCount_ > 0) {
    size_t kept = 0;
    for (size_t k = 0; k < keys_.size(); ++k) {
      if (flags_[k] & kLost) continue;
      keys_[kept] = keys_[k];
      flags_[kept] = flags_[k];
      held_[kept] = held_[k];
      ++kept;
    }
    keys_.resize(kept);
    flags_.resize(kept);
    held_.resize(kept);
  }
  lost_.clear();
  lostCount_ = 0;
  ended_.clear();
  delivering_ = false;
}

bool PhysicsPairs::heard(const Collider& c, bool trigger) {
  const uint32_t hook = trigger ? Component::kTriggerStay : Component::kCollisionStay;
  if (c.gameObject().componentHooks() & hook) return true;
  const Rigidbody* body = c.attachedRigidbody();
  return body && (body->gameObject().componentHooks() & hook);
}

void PhysicsPairs::depart(const Held& h) {
  if (pendingCount_ == pending_.size()) pending_.emplace_back();
  Departure& d = pending_[pendingCount_++];
  d.trigger = h.trigger;
  fill(d.a, *h.a);
  fill(d.b, *h.b);
  d.point = h.point;
  d.normal = h.normal;
}

void PhysicsPairs::Forget(uint64_t key) {
  if (delivering_) {
    // The delivery walks the list: mark, and take the pairs out when it is over.
    for (size_t k = 0; k < keys_.size(); ++k) {
      if ((keys_[k].lo != key && keys_[k].hi != key) || (flags_[k] & kLost)) continue;
      const Held& h = held_[k];
      depart(h);
      flags_[k] |= kLost;
      lost_.push_back(Lost{static_cast<uint32_t>(k), Ref<Collider>(h.a), Ref<Collider>(h.b)});
      ++lostCount_;
    }
    return;
  }
  size_t kept = 0;
  for (size_t k = 0; k < keys_.size(); ++k) {
    if (keys_[k].lo != key && keys_[k].hi != key) {
      keys_[kept] = keys_[k];
      flags_[kept] = flags_[k];
      held_[kept] = held_[k];
      ++kept;
      continue;
    }
    depart(held_[k]);
  }
  keys_.resize(kept);
  flags_.resize(kept);
  held_.resize(kept);
}

void PhysicsPairs::Clear() {
  keys_.clear();
  flags_.clear();
  held_.clear();
  begun_.clear();
  current_.clear();
  points_.clear();
  place_.clear();
  ended_.clear();
  lost_.clear();
  lostCount_ = 0;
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
