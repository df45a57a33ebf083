/*
 * Keeps an object's active state, its components and its place in the list of moved objects. A
 * change of flag or parent goes through refreshActive, which passes it down the tree and enables
 * or disables components on the way. Creation and waking are left to Engine, which also resets
 * freed objects for reuse.
 */
#include "platform/engine/GameObject.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rr {

GameObject::GameObject() : transform_(*this) {}

GameObject& GameObject::Create(std::string_view name, GameObject* parent) { return Engine::NewObject(name, parent); }

GameObject* GameObject::Find(std::string_view name) {
  for (GameObject* o : All())
    if (o->activeInHierarchy_ && !o->destroyPending_ && o->name_ == name) return o;
  return nullptr;
}

GameObject* GameObject::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->gameObject() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
  Transform* t = transform_.Find(nameOrPath);
  return t ? &t->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  GameObject* p = parent();
  refreshActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // With no change here, nothing below can change either, so the walk stops.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // While objects are being built no hooks run; EndConstruction wakes them.
  if (!Engine::constructing()) {
    // Index loops: a hook may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i];
      if (now) {
        Engine::Activate(*c);
      } else if (c->calledEnable_) {
        c->calledEnable_ = false;
        c->OnDisable();
      }
    }
  }
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().refreshActive(activeInHierarchy_);
}

void GameObject::OnParentChanged() {
  GameObject* p = parent();
  refreshActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::attach(Component& c) {
  c.owner_ = this;
  // Counts only a stay hook new to this object: a second component with the same one adds nothing.
  if (c.hooks_ & ~componentHooks_ & (Component::kTriggerStay | Component::kCollisionStay)) ++stayHooksGained_;
  componentHooks_ |= c.hooks_;
  components_.push_back(&c);
  ObjectTable::Register(c);
  // Must stay last, since it may run Awake, which can already use the owner and its component
  // list.
  Engine::OnComponentAttached(c);
}

bool GameObject::SendMessage(std::string_view name) {
  bool received = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (const auto* op = components_[i]->FindMessage(name)) {
      (*op)();
      received = true;
    }
  }
  if (!received) Log::Error("SendMessage " + std::string(name) + " has no receiver on \"" + name_ + "\"");
  return received;
}

void GameObject::OnTransformMoved() {
  // The mark keeps a watched object from being listed twice, however often it moves.
  if (watchMoves_ && !inMovedList_) {
    inMovedList_ = true;
    MovedList().push_back(this);
  }
}

std::vector<GameObject*>& GameObject::MovedList() {
  static std::vector<GameObject*> moved;
  return moved;
}

// Must restore the defaults that a new object has; allIndex_ is left out because NewObject sets
// it.
void GameObject::resetForReuse() {
  name_.clear();
  tag_.assign("Untagged");
  layer_ = 0;
  activeSelf_ = activeInHierarchy_ = true;
  persistent_ = destroyPending_ = watchMoves_ = inMovedList_ = false;
  scene_ = 0;
  componentHooks_ = 0;
  components_.clear();
  transform_.DetachAll();
}

}  // namespace rr
