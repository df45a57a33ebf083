#pragma once
// Slot table behind every handle: a slot holds a live object and a generation that changes when the
// object dies, so a handle to a dead object finds a different generation and reads as empty.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rr {

class Object;

class ObjectTable {
 public:
  static void Register(Object& object);
  static void Retire(Object& object);
  // Every handle's get() comes here, thousands of times a frame: plain loads, no call.
  static Object* Lookup(uint32_t slot, uint32_t generation) {
    if (slot == 0 || slot >= size_) return nullptr;
    const Slot& e = table_[slot];
    return e.generation == generation ? e.object : nullptr;
  }
  static std::size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& slots();
  // slots() as Lookup reads it, updated whenever the table grows. Plain values are set before any
  // code runs, so a lookup from another file's static set-up finds an empty table, not garbage.
  static inline const Slot* table_ = nullptr;
  static inline std::size_t size_ = 0;
};

// Base of everything a handle can point at: game objects and components.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  uint32_t handleSlot() const { return slot_; }
  uint32_t handleGeneration() const { return generation_; }
  bool alive() const { return slot_ != 0; }

 protected:
  Object() = default;
  virtual ~Object();

 private:
  friend class ObjectTable;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace rr
