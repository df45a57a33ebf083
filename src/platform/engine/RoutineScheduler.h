#pragma once
// Runs the started routines at their points in the frame: after the frame steps (frames and waits)
// and after each physics sub-step.
#include "platform/engine/Coroutine.h"
#include <cstdint>
#include <vector>

#include "platform/engine/Routine.h"

namespace rr {

struct RoutineTask {
  enum class Wake { Running, Frame, Scaled, Unscaled, Physics, Poll, Finished };

  Routine::Handle root;
  std::coroutine_handle<> current;
  // The routine to run next in this task: a child just awaited, or the parent of one that ended.
  // The scheduler resumes it from its own loop, so that a chain of routines never nests calls (nor
  // needs tail calls, which not every browser's WebAssembly has).
  std::coroutine_handle<> next;
  Component* owner = nullptr;
  RoutineTask* prevOfOwner = nullptr;
  RoutineTask* nextOfOwner = nullptr;
  Wake wake = Wake::Running;
  uint64_t wakeFrame = 0;
  uint64_t wakeStep = 0;
  double until = 0;
  bool (*poll)(void*) = nullptr;
  void* pollArg = nullptr;
  uint32_t generation = 1;
  bool live = false;
};

class RoutineScheduler {
 public:
  static RoutineHandle Start(Component& owner, Routine routine);
  // Frame phase: resumes routines whose frame, wait or condition is due.
  static void ResumeFrame();
  // After each physics sub-step.
  static void ResumePhysics();
  // The component is going: its routines end where they stand.
  static void EndAllOf(Component& owner);
  static size_t Running();
  // Frees the recycled task records (at shutdown, when no routine runs).
  static void ReleaseSpares();
  static size_t CountOf(const Component& owner);

  // Awaiters' side.
  static void Suspend(Routine::Handle h, RoutineTask::Wake wake, double seconds = 0);
  static void SuspendPoll(Routine::Handle h, bool (*poll)(void*), void* arg);
  static void OnFinished(RoutineTask& task);
  // Runs `h` next in the task (straight away when it has none).
  static void HandOver(RoutineTask* task, std::coroutine_handle<> h);

 private:
  static void resume(RoutineTask& task);
  static void release(RoutineTask& task);
  static void compact();
  static bool due(const RoutineTask& task);
};

}  // namespace rr
