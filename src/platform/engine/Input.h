#pragma once
// The primary pointer, as the game reads it: pressed this frame, held, released this frame, and its
// position in pixels with the origin at the bottom left. Platform code (the window, the script) queues
// events; each frame takes one queued event, so that quick taps are never lost and a gesture's moves
// arrive frame by frame.
#include <cstdint>

#include "platform/engine/Math.h"

namespace rr {

class Input {
 public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec3 mousePosition();

  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);

  // Platform side. While a replay plays (live input blocked) the window's, the script's and the
  // keys' events are dropped and the replay injects the recorded ones.
  enum class EventKind { Press, Move, Release };
  static void QueuePress(float x, float y);
  // A window reports many moves a frame and only where the pointer ends up matters, so a move
  // replaces a move queued just before it; gestures that travel frame by frame pass false.
  static void QueueMove(float x, float y, bool mergeWithLast = true);
  static void QueueRelease(float x, float y);
  static bool HasQueuedEvents();
  static void Inject(EventKind kind, float x, float y);
  static void InjectWheel(float x, float y, float notches);
  static void SetLiveInputBlocked(bool blocked);
  static bool liveInputBlocked();
  // Presses of the window, the script or the keys shut out while live input was blocked: the
  // watcher of a replay taps to skip it.
  static uint64_t blockedPresses();
  // The screen size a replay recorded (SetScreenSize is the window's and is shut out meanwhile).
  static void ApplyScreenSize(int width, int height);
  static void BeginFrame();
  static void Reset();
  // The mouse wheel, beside the pointer: notches turned this frame (positive: away from the player,
  // which scrolls a list back towards its start) and where the mouse stood.
  static void QueueWheel(float x, float y, float notches);
  static float wheelNotches();
  static Vec2 wheelPosition();

  // Who consumed this frame's press first (a UI button), so the game may know.
  static void SetPressTakenByUi(bool taken);
  static bool pressTakenByUi();
};

}  // namespace rr
