#pragma once
// How a loading bar moves from step to step. At the fixed pace (setting loading_pace "spec") every
// step waits its own fixed time, as the bars were first timed. Otherwise the bar follows the work:
// a step goes on as soon as what it waits for is done, and the steps spread over a short minimum
// so that the player still sees the bar fill.
#include "platform/engine/Routine.h"

namespace game {

class LoadingPace {
 public:
  // A bar of `steps` steps, each `fixedStep` seconds at the fixed pace, and all of them together
  // at least `minimum` seconds at the work's pace. Starts now (in game time).
  LoadingPace(int steps, double fixedStep, double minimum);

  // What `co_await pace.Before(step)` waits on: nothing when the step is already due.
  struct Step {
    bool due;
    rr::WaitSeconds wait;
    bool await_ready() const noexcept { return due; }
    void await_suspend(rr::Routine::Handle h) const noexcept { wait.await_suspend(h); }
    void await_resume() const noexcept {}
  };

  static bool Fixed();
  bool fixed() const { return fixed_; }
  // Waits until step `step` (1 … steps) may show: its fixed time after the previous one, or its share
  // of the minimum since the bar began. At the work's pace several steps may pass in one frame.
  Step Before(int step) const;

 private:
  bool fixed_;
  int steps_;
  double fixedStep_;
  double minimum_;
  double start_;
};

}  // namespace game
