#pragma once
// Timed routines as C++20 coroutines. A routine's body reads as a list of steps with waits between
// them:
//
//   Routine Playermuving::CheckStop() {
//     for (int i = 0; i < 100; ++i) {
//       if (settled()) break;
//       co_await Wait(0.0001f);   // shorter than a frame: polls once per frame
//     }
//   }
//
// Start one with Component::StartRoutine(Name()). Awaiting another routine runs it to its end first.
#include "platform/engine/Coroutine.h"
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/engine/BlockPool.h"

namespace rr {

class Component;
struct RoutineTask;

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;

    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) { BlockPool::Free(block, size); }

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // co_await child: the child runs now, and the awaiting routine goes on when the child ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Says whether a started routine is still running.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineTask* task, uint32_t generation) : task_(task), generation_(generation) {}
  bool running() const;

 private:
  RoutineTask* task_ = nullptr;
  uint32_t generation_ = 0;
};

struct WaitSeconds {
  double seconds;
  bool realtime;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitNextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Polls `condition` once per frame (in the routine phase) and goes on when it holds.
template <class Condition>
struct WaitUntilCondition {
  Condition condition;
  static bool Poll(void* self) { return static_cast<WaitUntilCondition*>(self)->condition(); }
  bool await_ready() { return condition(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Seconds of scaled game time; shorter than one frame resumes at the next frame; time scale 0 holds.
inline WaitSeconds Wait(double seconds) { return {seconds, false}; }
// Seconds of real time, running on through a pause.
inline WaitSeconds WaitRealtime(double seconds) { return {seconds, true}; }
inline WaitNextFrame NextFrame() { return {}; }
inline WaitNextPhysicsStep NextPhysicsStep() { return {}; }
template <class Condition>
WaitUntilCondition<Condition> WaitUntil(Condition condition) {
  return {std::move(condition)};
}

namespace detail {
void SuspendUntil(Routine::Handle h, bool (*poll)(void*), void* arg) noexcept;
}

template <class Condition>
void WaitUntilCondition<Condition>::await_suspend(Routine::Handle h) noexcept {
  detail::SuspendUntil(h, &WaitUntilCondition::Poll, this);
}

}  // namespace rr
