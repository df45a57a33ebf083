#pragma once
// Tells components when their object comes into the main camera's view and when it leaves it
// (OnBecameVisible / OnBecameInvisible), in windowed and headless runs alike, so that the game
// behaves the same with or without a screen. An object is seen when one of its mesh renderers
// (its own, or else those of its children) lies in the camera's frustum within the cull distance
// of its layer; an object without renderers is seen when its position is. Inactive objects are not
// seen. Components hear it whether enabled or not, so a disabled one can wake itself.
#include <cstdint>

namespace rr {

class GameObject;

class Culling {
 public:
  // Registers the visibility pass at the end of every frame. Call once after the engine starts
  // (and again after Engine::Shutdown, which forgets systems).
  static void Install();
  // One pass: compares what the main camera sees now with the last pass and calls the hooks.
  static void Run();
  // Whether the main camera sees the object now, by the rules above.
  static bool IsVisible(const GameObject& object);
  // Forgets what was seen (a test starting over).
  static void Reset();
};

}  // namespace rr
