#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectTable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace rr {

class GameObject final : public Object {
 public:
  // A new, active object in the loaded scene (under `parent` if given).
  static GameObject& Create(std::string_view name, GameObject* parent = nullptr);
  // The first active object with this name anywhere in the loaded scenes.
  static GameObject* Find(std::string_view name);
  // Every live object (for tools, state dumps and tests).
  static const std::vector<GameObject*>& All();

  const std::string& name() const { return name_; }
  void setName(std::string_view n) { name_.assign(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string_view t) { tag_.assign(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const;
  // A direct child by name (or a '/' path), as the game looks up its parts.
  GameObject* FindChild(std::string_view nameOrPath) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<Component*>& components() const { return components_; }
  // The hooks (Component::Hook) that some component attached to this object overrides; bits of
  // components since removed may linger until the object is reused.
  uint32_t componentHooks() const { return componentHooks_; }
  // Counts the times some object gained a component that hears stays (Component::kTriggerStay,
  // kCollisionStay): the physics world remembers which touching pairs anyone hears until it changes.
  static uint64_t StayHooksGained() { return stayHooksGained_; }

  // Calls the operation registered under `name` on every component of this object; a message that
  // nobody receives is logged as an error.
  bool SendMessage(std::string_view name);

  // Kept when scenes load (set on a root object).
  void DontDestroyOnLoad() { persistent_ = true; }
  bool persistent() const { return persistent_; }
  bool destroyPending() const { return destroyPending_; }
  int scene() const { return scene_; }

  // The engine's side.
  void OnTransformMoved();
  void OnParentChanged();
  void WatchMoves() { watchMoves_ = true; }
  static std::vector<GameObject*>& MovedList();
  void ClearMovedMark() { inMovedList_ = false; }

 private:
  friend class Engine;
  friend class Component;
  GameObject();
  void attach(Component& c);
  void refreshActive(bool parentActive);
  void resetForReuse();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroyPending_ = false;
  bool watchMoves_ = false;
  bool inMovedList_ = false;
  int scene_ = 0;
  uint32_t componentHooks_ = 0;
  static inline uint64_t stayHooksGained_ = 0;
  size_t allIndex_ = 0;
  Transform transform_;
  std::vector<Component*> components_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from rr::Component");
  T* c = new T(std::forward<Args>(args)...);
  c->hooks_ = Component::HooksOf<T>();
  attach(*c);
  return *c;
}

template <class T>
T* GameObject::GetComponent() const {
  for (Component* c : components_)
    if (c->alive())
      if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (Component* c : components_)
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  for (Transform* child : transform_.children())
    child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace rr

namespace rr {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
}  // namespace rr
