#pragma once
// A generation-checked handle. A handle to a destroyed object tests false and get() gives nullptr,
// so lists of track objects may keep dead entries safely.
#include <cassert>
#include <cstddef>
#include <type_traits>

#include "platform/engine/ObjectTable.h"

namespace rr {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p && p->alive()) {
      slot_ = p->handleSlot();
      generation_ = p->handleGeneration();
    }
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(ObjectTable::Lookup(slot_, generation_)); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing a dead handle; test it first");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void reset() { slot_ = generation_ = 0; }

  friend bool operator==(const Ref& a, const Ref& b) {
    return a.slot_ == b.slot_ && a.generation_ == b.generation_;
  }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace rr
