/*
 * Gives components pooled storage, switches them on and off, and passes their routines to the
 * scheduler. Named messages live in a small list on the component.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineScheduler.h"

namespace rr {

void* Component::operator new(std::size_t size) { return BlockPool::Allocate(size); }
// The virtual destructor makes size that of the actual derived type, so the block returns to the
// class it came from.
void Component::operator delete(void* block, std::size_t size) { BlockPool::Free(block, size); }

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an active owner, or during construction, only the flag changes and no hook runs here.
  if (!owner_ || !owner_->activeInHierarchy() || Engine::constructing()) return;
  if (enabled) {
    Engine::Activate(*this);
  } else if (calledEnable_) {
    // OnDisable only answers an earlier OnEnable, and the flag is cleared first so that the hook
    // sees the finished state.
    calledEnable_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineScheduler::Start(*this, std::move(routine)); }

size_t Component::runningRoutines() const { return RoutineScheduler::CountOf(*this); }

void Component::RegisterMessage(std::string name, std::function<void()> operation) {
  for (auto& [n, op] : messages_)
    if (n == name) {
      op = std::move(operation);
      return;
    }
  messages_.emplace_back(std::move(name), std::move(operation));
}

// The pointer leads into messages_, so registering a new name can invalidate it.
const std::function<void()>* Component::FindMessage(std::string_view name) const {
  for (const auto& [n, op] : messages_)
    if (n == name) return &op;
  return nullptr;
}

}  // namespace rr
