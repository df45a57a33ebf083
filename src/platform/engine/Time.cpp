/*
 * Keeps one shared set of clock values that the getters read and BeginFrame advances. Scaled and
 * unscaled time are summed separately, so a change of scale affects later frames and leaves the
 * time already counted alone.
 */
#include "platform/engine/Time.h"

namespace rr {
namespace {

struct TimeState {
  double unscaledDelta = 0;
  double delta = 0;
  double time = 0;
  double unscaledTime = 0;
  float scale = 1;
  uint64_t frames = 0;
  int targetFps = 60;
  double fixedDelta = Time::kMaxPhysicsStep;
};

TimeState& state() {
  static TimeState s;
  return s;
}

}  // namespace

float Time::deltaTime() { return static_cast<float>(state().delta); }
double Time::deltaTimeExact() { return state().delta; }
float Time::unscaledDeltaTime() { return static_cast<float>(state().unscaledDelta); }
double Time::time() { return state().time; }
double Time::unscaledTime() { return state().unscaledTime; }
float Time::timeScale() { return state().scale; }
// A negative scale becomes 0, so scaled time cannot be made to run backwards by the scale.
void Time::setTimeScale(float scale) { state().scale = scale < 0 ? 0 : scale; }
uint64_t Time::frameCount() { return state().frames; }
int Time::targetFrameRate() { return state().targetFps; }
void Time::setTargetFrameRate(int fps) { state().targetFps = fps; }
float Time::fixedDeltaTime() { return static_cast<float>(state().fixedDelta); }

void Time::BeginFrame(double unscaledFrameTime) {
  TimeState& s = state();
  s.unscaledDelta = unscaledFrameTime;
  // A frame of 0.02 s at scale 0.5 adds 0.01 to game time and 0.02 to unscaled time. At scale 0
  // game time stands still while unscaled time and the frame count go on.
  s.delta = unscaledFrameTime * static_cast<double>(s.scale);
  s.unscaledTime += s.unscaledDelta;
  s.time += s.delta;
  ++s.frames;
}

void Time::SetFixedDelta(double subStep) { state().fixedDelta = subStep; }

void Time::Reset() { state() = TimeState{}; }

}  // namespace rr
