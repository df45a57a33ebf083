#pragma once
// Game time. The frame time is what the clock (or the fixed headless step) gave this frame; the game
// sees it multiplied by the time scale. Game time accumulates in double so that long runs stay exact.
#include <cstdint>

namespace rr {

class Time {
 public:
  // Length of one physics sub-step at most; a frame is cut into ceil(dt / this) equal sub-steps.
  static constexpr double kMaxPhysicsStep = 1.0 / 60.0;
  // The fixed frame time of headless runs and tests.
  static constexpr double kFixedFrame = 1.0 / 60.0;

  static float deltaTime();          // scaled frame time
  static double deltaTimeExact();    // the same in double, as the physics phase cuts it
  static float unscaledDeltaTime();  // frame time
  static double time();              // scaled game time since start
  static double unscaledTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static uint64_t frameCount();
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  // During the physics phase: the length of the current sub-step.
  static float fixedDeltaTime();

  // The engine's side.
  static void BeginFrame(double unscaledFrameTime);
  static void SetFixedDelta(double subStep);
  static void Reset();
};

}  // namespace rr
