#pragma once
// A behaviour attached to a game object. The engine calls the hooks a component overrides; a
// component that does not override Update (or LateUpdate, FixedUpdate) costs nothing per frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/ObjectTable.h"
#include "platform/engine/Routine.h"

namespace rr {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size);
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool destroyPending() const { return destroyPending_; }

  template <class T>
  T* GetComponent() const;

  // Runs the routine now up to its first wait; it then lives until it ends, or until this component
  // or its scene goes.
  RoutineHandle StartRoutine(Routine routine);
  size_t runningRoutines() const;

  // Operations that messages by name reach (see GameObject::SendMessage).
  void RegisterMessage(std::string name, std::function<void()> operation);
  const std::function<void()>* FindMessage(std::string_view name) const;

  // The hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationPause(bool) {}
  // The pointer was pressed over this object's collider.
  virtual void OnMouseDown() {}

  // The stay hooks are called for every touching pair on every physics step: the engine skips a
  // pair's stay when no component on either side overrides them.
  enum Hook : uint32_t {
    kUpdate = 1,
    kLateUpdate = 2,
    kFixedUpdate = 4,
    kVisibility = 8,
    kTriggerStay = 16,
    kCollisionStay = 32,
  };
  template <class T>
  static constexpr uint32_t HooksOf() {
    uint32_t h = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= kLateUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= kFixedUpdate;
    if (!std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()> ||
        !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>)
      h |= kVisibility;
    if (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>) h |= kTriggerStay;
    if (!std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>) h |= kCollisionStay;
    return h;
  }
  uint32_t hooks() const { return hooks_; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class RoutineScheduler;

  GameObject* owner_ = nullptr;
  uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  bool calledEnable_ = false;  // OnEnable has run and OnDisable has not
  bool startQueued_ = false;
  RoutineTask* routines_ = nullptr;
  std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

}  // namespace rr
