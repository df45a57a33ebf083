/*
 * Keeps the live objects and components and drives them through each frame. NewObject and
 * OnComponentAttached enter them in one shared state; Activate wakes and enables a component and
 * queues it for startPending, and the update passes skip it until it has started. Destroy calls
 * only queue their target: FlushDestroys, run at the end of the frame, calls the hooks, takes the
 * components off the pass lists and only then frees them. Hooks may create or destroy objects
 * meanwhile, so loops that call hooks go by index or over a list swapped out first.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ray.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/replay/InputRecorder.h"

namespace rr {
namespace {

// The pass lists hold raw pointers, so a component must leave them before it is deleted. The
// destroy queues, delayed and constructed hold Refs instead, because their targets may die while
// they wait. Each queue has a batch to swap with, so that both keep their storage.
struct EngineState {
  std::vector<GameObject*> all;
  std::vector<GameObject*> spareObjects;
  std::vector<Component*> updaters, lateUpdaters, fixedUpdaters, visibles, pendingStart;
  std::vector<Ref<GameObject>> destroyQueue, destroyBatch;
  std::vector<Ref<Component>> componentQueue, componentBatch;
  std::vector<std::pair<Ref<GameObject>, double>> delayed;
  std::vector<Ref<GameObject>> constructed;
  // A system may add another while it runs (a reply that hands a picture to the decoder): a deque
  // keeps the running one in place, and the new one starts at the next frame.
  std::deque<std::function<void()>> frameStart, inputSystems, frameEnd;
  // A depth, not a flag, so that constructions can nest.
  int constructing = 0;
  size_t components = 0;
  bool quit = false;
  bool inFrame = false;
  bool listsDirty = false;
};

EngineState& state() {
  static EngineState s;
  return s;
}

// Closes the gaps in place and keeps the order: A, dying B, C becomes A, C. It reads each
// component's flag, so it must run before the dying ones are deleted.
void removeDying(std::vector<Component*>& list) {
  size_t kept = 0;
  for (Component* c : list)
    if (c && !c->destroyPending()) list[kept++] = c;
  list.resize(kept);
}

}  // namespace

const std::vector<GameObject*>& GameObject::All() { return state().all; }

GameObject& Engine::NewObject(std::string_view name, GameObject* parent) {
  EngineState& s = state();
  GameObject* o;
  if (!s.spareObjects.empty()) {
    o = s.spareObjects.back();
    s.spareObjects.pop_back();
  } else {
    o = new GameObject();
  }
  // A reused object was retired when it was freed, so it is registered again like a new one.
  ObjectTable::Register(*o);
  o->name_.assign(name);
  o->scene_ = SceneManager::activeSceneIndex();
  // The object's own position in the list lets FreeObject remove it without a search.
  o->allIndex_ = s.all.size();
  s.all.push_back(o);
  if (parent) o->transform_.SetParent(&parent->transform_, false);
  if (s.constructing > 0) s.constructed.emplace_back(o);
  return *o;
}

// Expects hooks_ and owner_ to be set already. Components join the pass lists even while inactive
// or disabled; the passes test that on each run. During construction the waking is left to
// EndConstruction.
void Engine::OnComponentAttached(Component& c) {
  EngineState& s = state();
  ++s.components;
  if (c.hooks_ & Component::kUpdate) s.updaters.push_back(&c);
  if (c.hooks_ & Component::kLateUpdate) s.lateUpdaters.push_back(&c);
  if (c.hooks_ & Component::kFixedUpdate) s.fixedUpdaters.push_back(&c);
  if (c.hooks_ & Component::kVisibility) s.visibles.push_back(&c);
  if (s.constructing == 0 && c.owner_->activeInHierarchy()) Activate(c);
}

void Engine::Activate(Component& c) {
  if (c.destroyPending_) return;
  if (!c.awoken_) {
    // Set before the call, so that an Activate reached from inside Awake does not wake the
    // component twice.
    c.awoken_ = true;
    c.Awake();
  }
  // Tested after Awake, which may have disabled the component, hidden its object or destroyed it.
  // A disabled component is thus awake but gets neither OnEnable nor a start.
  if (c.enabled_ && !c.calledEnable_ && c.owner_->activeInHierarchy() && !c.destroyPending_) {
    c.calledEnable_ = true;
    // Only live components wait for their start; a hidden one is queued when it is first shown.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      state().pendingStart.push_back(&c);
    }
    c.OnEnable();
  }
}

void Engine::BeginConstruction() { ++state().constructing; }

void Engine::EndConstruction() {
  EngineState& s = state();
  // Only the outermost End goes on; an End without a Begin does nothing.
  if (s.constructing == 0 || --s.constructing > 0) return;
  // Hooks may build more objects; those wake as they are made.
  std::vector<Ref<GameObject>> built;
  built.swap(s.constructed);
  for (const Ref<GameObject>& ref : built) {
    GameObject* o = ref.get();
    // Objects destroyed meanwhile are skipped, and so are hidden ones, whose components wake when
    // refreshActive first shows them.
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) Activate(*o->components_[i]);
  }
  built.clear();
  if (s.constructed.empty()) s.constructed.swap(built);  // keep the capacity
}

bool Engine::constructing() { return state().constructing > 0; }

void Engine::Destroy(GameObject* object) {
  if (!object || !object->alive() || object->destroyPending_) return;
  // Marks the object at once, so a second request is ignored, though its hooks and memory wait for
  // FlushDestroys.
  object->destroyPending_ = true;
  state().destroyQueue.emplace_back(object);
}

void Engine::Destroy(GameObject* object, double seconds) {
  if (!object || !object->alive()) return;
  if (seconds <= 0) return Destroy(object);
  // The due time is in game time: a delay of 2 asked for at time 10 falls due at 12.
  state().delayed.emplace_back(Ref<GameObject>(object), Time::time() + seconds);
}

// Leaves destroyPending_ unset, because runDestroyHooks takes that flag to mean that the hooks
// have already run and would skip them.
void Engine::Destroy(Component* component) {
  if (!component || !component->alive() || component->destroyPending_) return;
  state().componentQueue.emplace_back(component);
}

void Destroy(const Ref<GameObject>& object) { Engine::Destroy(object.get()); }
void Destroy(const Ref<GameObject>& object, double seconds) { Engine::Destroy(object.get(), seconds); }

void Engine::runDestroyHooks(Component& c) {
  // A component can be reached twice, by its own request and through its object; the flag lets its
  // hooks run once.
  if (c.destroyPending_) return;
  if (c.calledEnable_) {
    c.calledEnable_ = false;
    c.OnDisable();
  }
  c.destroyPending_ = true;
  // A component that never woke has nothing to undo and hears nothing.
  if (c.awoken_) c.OnDestroy();
}

// An object's own components hear it before those of its children.
void Engine::runDestroyHooks(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) runDestroyHooks(*o.components_[i]);
  auto& children = o.transform_.children();
  for (size_t i = 0; i < children.size(); ++i) runDestroyHooks(children[i]->gameObject());
}

void Engine::FlushDestroys() {
  EngineState& s = state();
  // Hooks may ask for more destroys; these land in the emptied queues and are handled by another
  // round before the call returns.
  while (!s.destroyQueue.empty() || !s.componentQueue.empty()) {
    s.destroyBatch.swap(s.destroyQueue);
    s.componentBatch.swap(s.componentQueue);
    for (auto& ref : s.componentBatch)
      if (Component* c = ref.get()) runDestroyHooks(*c);
    for (auto& ref : s.destroyBatch)
      if (GameObject* o = ref.get()) runDestroyHooks(*o);
    // All hooks have run and nothing is deleted yet, so the flags can still be read. Deleting
    // first would leave dangling pointers in these lists.
    removeDying(s.updaters);
    removeDying(s.lateUpdaters);
    removeDying(s.fixedUpdaters);
    removeDying(s.visibles);
    removeDying(s.pendingStart);
    for (auto& ref : s.componentBatch)
      if (Component* c = ref.get()) {
        auto& list = c->owner_->components_;
        list.erase(std::find(list.begin(), list.end(), c));
        // Its routines end before the delete, so that none resumes on a freed component.
        RoutineScheduler::EndAllOf(*c);
        delete c;
        --s.components;
      }
    for (auto& ref : s.destroyBatch)
      if (GameObject* o = ref.get()) FreeObject(*o);
    s.componentBatch.clear();
    s.destroyBatch.clear();
  }
}

// Frees children first. That loop relies on resetForReuse, whose DetachAll must take the freed
// child out of its parent's list, or it would not end.
void Engine::FreeObject(GameObject& o) {
  EngineState& s = state();
  while (!o.transform_.children().empty()) FreeObject(o.transform_.children().back()->gameObject());
  for (Component* c : o.components_) {
    RoutineScheduler::EndAllOf(*c);
    delete c;
    --s.components;
  }
  o.components_.clear();
  // The moved list holds raw pointers, so the object must leave it before it is reused or deleted.
  if (o.inMovedList_) {
    auto& moved = GameObject::MovedList();
    moved.erase(std::find(moved.begin(), moved.end(), &o));
  }
  // The last object fills the gap: freeing index 1 of A, B, C, D gives A, D, C, and D's index
  // becomes 1. The order of All() therefore changes as objects die.
  GameObject* last = s.all.back();
  s.all[o.allIndex_] = last;
  last->allIndex_ = o.allIndex_;
  s.all.pop_back();
  ObjectTable::Retire(o);
  o.resetForReuse();
#ifdef RR_SANITIZE
  delete &o;  // so that the sanitizer sees any use of a destroyed object
#else
  s.spareObjects.push_back(&o);
#endif
}

void Engine::DestroyAllInScene(bool includePersistent) {
  EngineState& s = state();
  for (GameObject* o : s.all)
    if (!o->parent() && (includePersistent || !o->persistent_)) Destroy(o);
  s.delayed.clear();
  FlushDestroys();
}

void Engine::SetApplicationPaused(bool paused) {
  EngineState& s = state();
  InputRecorder::NoteAppPause(paused);
  for (size_t i = 0; i < s.all.size(); ++i) {
    GameObject* o = s.all[i];
    for (size_t j = 0; j < o->components_.size(); ++j) {
      Component* c = o->components_[j];
      // Disabled components and those of hidden objects hear it too, provided they have woken.
      if (c->awoken_ && !c->destroyPending_) c->OnApplicationPause(paused);
    }
  }
}

void Engine::Quit() { state().quit = true; }
bool Engine::quitRequested() { return state().quit; }
bool Engine::inFrame() { return state().inFrame; }

void Engine::AddFrameStartSystem(std::function<void()> system) { state().frameStart.push_back(std::move(system)); }
void Engine::AddInputSystem(std::function<void()> system) { state().inputSystems.push_back(std::move(system)); }
void Engine::AddFrameEndSystem(std::function<void()> system) { state().frameEnd.push_back(std::move(system)); }

size_t Engine::liveObjects() { return state().all.size(); }
size_t Engine::liveComponents() { return state().components; }
const std::vector<Component*>& Engine::visibilityListeners() { return state().visibles; }

namespace {

// The systems there were at the start of the run, in the order they were added.
void runSystems(std::deque<std::function<void()>>& systems) {
  // The size is also read anew on each turn, in case a system shortens the list.
  for (size_t i = 0, n = systems.size(); i < n && i < systems.size(); ++i) systems[i]();
}

}  // namespace

// The order carries meaning: physics steps see the input of the previous frame, the input systems
// get to claim a press before dispatchClick looks, and starts come before updates, which pass over
// unstarted components.
void Engine::Frame(double frameTime) {
  EngineState& s = state();
  s.inFrame = true;
  Time::BeginFrame(frameTime);
  runSystems(s.frameStart);
  runPhysics();
  Input::BeginFrame();
  runSystems(s.inputSystems);
  dispatchClick();
  startPending();
  runUpdates();
  RoutineScheduler::ResumeFrame();
  runLateUpdates();
  endOfFrame();
  runSystems(s.frameEnd);
  s.inFrame = false;
}

// A press that no widget took clicks whatever collider lies under it in the main camera's view.
void Engine::dispatchClick() {
  if (!Input::GetMouseButtonDown(0) || Input::pressTakenByUi()) return;
  const Camera* camera = Camera::main();
  if (!camera) return;
  const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
  PhysicsWorld::DispatchClick(ray.origin, ray.direction);
}

void Engine::RunFrames(int frames) {
  // A quit is noticed between frames, so the frame that asked for it runs to its end.
  for (int i = 0; i < frames && !quitRequested(); ++i) Frame(Time::kFixedFrame);
}

// Rounds to the nearest frame, since the division may land just below a whole number: 0.5 s is 30
// frames.
void Engine::RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / Time::kFixedFrame))); }

void Engine::runPhysics() {
  const double dt = Time::deltaTimeExact();
  if (dt <= 0) return;
  // The slack keeps a frame of exactly 1/60 s (after rounding) at one sub-step.
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / Time::kMaxPhysicsStep - 1e-6)));
  // Equal parts rather than full steps and a rest: 0.04 s gives 2.4, so 3 steps of about 0.0133 s.
  const double sub = dt / steps;
  Time::SetFixedDelta(sub);
  EngineState& s = state();
  for (int i = 0; i < steps; ++i) {
    for (size_t k = 0; k < s.fixedUpdaters.size(); ++k) {
      Component* c = s.fixedUpdaters[k];
      if (c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    PhysicsWorld::Step(sub);
    RoutineScheduler::ResumePhysics();
  }
}

void Engine::startPending() {
  EngineState& s = state();
  if (s.pendingStart.empty()) return;
  // Starts may queue more components; those start in this pass too.
  for (size_t i = 0; i < s.pendingStart.size(); ++i) {
    Component* c = s.pendingStart[i];
    // Cleared even if the component is skipped: one hidden or disabled by now leaves the queue,
    // and Activate queues it again when it is next enabled.
    c->startQueued_ = false;
    if (c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  s.pendingStart.clear();
}

void Engine::runUpdates() {
  EngineState& s = state();
  for (size_t i = 0; i < s.updaters.size(); ++i) {
    // Components added by an update may join the list during the loop, but are skipped until the
    // next frame's startPending.
    Component* c = s.updaters[i];
    if (c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Engine::runLateUpdates() {
  EngineState& s = state();
  for (size_t i = 0; i < s.lateUpdaters.size(); ++i) {
    Component* c = s.lateUpdaters[i];
    if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
}

void Engine::endOfFrame() {
  EngineState& s = state();
  if (!s.delayed.empty()) {
    const double now = Time::time();
    size_t kept = 0;
    for (auto& entry : s.delayed) {
      if (!entry.first) continue;
      // The slack absorbs rounding in the summed frame times, which could otherwise delay the
      // destroy by a frame.
      if (now + 1e-6 >= entry.second) Destroy(entry.first.get());
      else s.delayed[kept++] = entry;
    }
    s.delayed.resize(kept);
  }
  FlushDestroys();
  // Comes after the flush, so that a scene load does not meet objects already due to go.
  SceneManager::ProcessPending();
}

void Engine::Shutdown() {
  EngineState& s = state();
  // Goes first, as the destroy hooks may still use the services reset below. It also puts freed
  // objects among the spares, which are deleted afterwards.
  DestroyAllInScene(true);
  s.frameStart.clear();
  s.inputSystems.clear();
  s.frameEnd.clear();
  s.constructing = 0;
  s.constructed.clear();
  s.quit = false;
  s.inFrame = false;
  GameObject::MovedList().clear();
  for (GameObject* o : s.spareObjects) delete o;
  s.spareObjects.clear();
  RoutineScheduler::ReleaseSpares();
  SceneManager::Reset();
  PhysicsWorld::Reset();
  Time::Reset();
  Input::Reset();
  Random::Seed(0);
}

}  // namespace rr
