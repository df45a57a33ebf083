/*
 * Hands out slots to objects and takes them back, reusing freed slots before the table grows.
 * Retiring raises the slot's generation, so old handles stop matching before a new object moves
 * in.
 */
#include "platform/engine/ObjectTable.h"

namespace rr {
namespace {
std::vector<uint32_t>& freeSlots() {
  static std::vector<uint32_t> f;
  return f;
}
std::size_t& liveCount() {
  static std::size_t n = 0;
  return n;
}
}  // namespace

std::vector<ObjectTable::Slot>& ObjectTable::slots() {
  // Slot 0 stays empty: a default handle points at it and never matches.
  static std::vector<Slot> s(1);
  return s;
}

void ObjectTable::Register(Object& object) {
  if (object.slot_ != 0) return;
  auto& s = slots();
  uint32_t slot;
  if (!freeSlots().empty()) {
    slot = freeSlots().back();
    freeSlots().pop_back();
  } else {
    slot = static_cast<uint32_t>(s.size());
    s.emplace_back();
    // Growth may move the vector's storage, and Lookup reads through this copy, so it must be
    // refreshed at once.
    table_ = s.data();
    size_ = s.size();
  }
  s[slot].object = &object;
  object.slot_ = slot;
  object.generation_ = s[slot].generation;
  ++liveCount();
}

void ObjectTable::Retire(Object& object) {
  if (object.slot_ == 0) return;
  Slot& e = slots()[object.slot_];
  e.object = nullptr;
  ++e.generation;
  // After wrapping round, 0 is skipped because it is the generation of an unregistered object.
  if (e.generation == 0) e.generation = 1;
  freeSlots().push_back(object.slot_);
  object.slot_ = 0;
  object.generation_ = 0;
  --liveCount();
}

std::size_t ObjectTable::LiveCount() { return liveCount(); }

// Retiring earlier by hand is fine, as a second Retire finds slot 0 and returns.
Object::~Object() { ObjectTable::Retire(*this); }

}  // namespace rr
