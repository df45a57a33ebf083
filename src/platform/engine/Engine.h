#pragma once
// The frame loop and the life of objects and components. One frame, in order:
//   1. physics: n = ceil(dt / (1/60)) equal sub-steps (none when dt is 0), each running the
//      components' physics steps, one physics world step with its contact and trigger events, then
//      the routines waiting for the next physics step;
//   2. input for this frame;
//   3. start of components not started yet, frame steps, routines that are due;
//   4. late frame steps;
//   5. end-of-frame destroys (and delayed ones that came due), then a requested scene load;
//   6. visibility, render and audio (the systems registered for the end of the frame).
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"

namespace rr {

class GameObject;
class Component;

class Engine {
 public:
  // Runs one frame of `frameTime` real seconds (the game sees it times the time scale).
  static void Frame(double frameTime);
  // Fixed 1/60 s frames, as headless runs and tests use.
  static void RunFrames(int frames);
  static void RunSeconds(double seconds);

  // Building objects: hooks of objects made between Begin and End run together at the End, in
  // hierarchy order (awake and enable), as a scene or a prefab copy comes to life all at once.
  static void BeginConstruction();
  static void EndConstruction();
  static bool constructing();

  static void Destroy(GameObject* object);
  static void Destroy(GameObject* object, double seconds);
  static void Destroy(Component* component);

  // The app went to the background (true) or came back (false).
  static void SetApplicationPaused(bool paused);
  static void Quit();
  static bool quitRequested();
  // True while Frame runs its steps (false between frames).
  static bool inFrame();

  // Services hand their results to the game at the start of a frame.
  static void AddFrameStartSystem(std::function<void()> system);
  // Right after the frame's input is taken (the UI toolkit routes the pointer here).
  static void AddInputSystem(std::function<void()> system);
  // Visibility, rendering and audio run at the end of a frame.
  static void AddFrameEndSystem(std::function<void()> system);

  // Destroys everything (kept objects too), forgets scenes and systems, resets time. For tests and
  // for the end of the program.
  static void Shutdown();

  static size_t liveObjects();
  static size_t liveComponents();
  static const std::vector<Component*>& visibilityListeners();

  // The engine's side, used by GameObject and Component.
  static GameObject& NewObject(std::string_view name, GameObject* parent);
  static void OnComponentAttached(Component& c);
  static void Activate(Component& c);
  static void DestroyAllInScene(bool includePersistent);
  static void FlushDestroys();

 private:
  static void runDestroyHooks(Component& c);
  static void runDestroyHooks(GameObject& o);
  static void FreeObject(GameObject& o);
  static void runPhysics();
  static void dispatchClick();
  static void startPending();
  static void runUpdates();
  static void runLateUpdates();
  static void endOfFrame();
};

// Free forms the game reads naturally: Destroy(coin), Destroy(effect, 2).
inline void Destroy(GameObject* object) { Engine::Destroy(object); }
void Destroy(const Ref<GameObject>& object);
void Destroy(const Ref<GameObject>& object, double seconds);

}  // namespace rr
