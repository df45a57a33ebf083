/*
 * Runs coroutine routines on behalf of components, resuming each when its wait is over. Starting a
 * routine gives it a task, links it into its owner's list and runs it at once to its first wait.
 * Each wait records in the task what should wake it, and the frame and physics passes walk the
 * shared task list in start order and resume those that are due. Finished or ended tasks are only
 * marked dead, then recycled once no pass is walking the list.
 */
#include "platform/engine/RoutineScheduler.h"

#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"

namespace rr {
namespace {

struct SchedulerState {
  std::vector<RoutineTask*> tasks;  // in start order, dead ones removed at compaction
  std::vector<RoutineTask*> spare;
  uint64_t physicsSteps = 0;
  // Passes now walking tasks; above 0, compact leaves the list alone so their indices stay right.
  int iterating = 0;
  bool dirty = false;
};

SchedulerState& state() {
  static SchedulerState s;
  return s;
}

// Waits are compared with a little slack: a frame's time is a sum of rounded steps.
constexpr double kTimeSlack = 1e-6;

RoutineTask* acquire() {
  SchedulerState& s = state();
  if (!s.spare.empty()) {
    RoutineTask* t = s.spare.back();
    s.spare.pop_back();
    return t;
  }
  return new RoutineTask();
}

}  // namespace

// A finished child hands control back to the routine awaiting it; a root has no continuation, so
// its task is marked finished.
void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) RoutineScheduler::HandOver(p.task, p.continuation);
  else if (p.task) RoutineScheduler::OnFinished(*p.task);
}

// The child shares its parent's task, so a wait inside the child suspends the whole chain.
void Routine::await_suspend(Handle parent) noexcept {
  handle_.promise().task = parent.promise().task;
  handle_.promise().continuation = parent;
  RoutineScheduler::HandOver(parent.promise().task, handle_);
}

// Tasks are reused, so the generation must match too: a handle from generation 3 stays false after
// release makes it 4, even when a new routine is live in that task.
bool RoutineHandle::running() const { return task_ && task_->generation == generation_ && task_->live; }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineScheduler::Suspend(h, realtime ? RoutineTask::Wake::Unscaled : RoutineTask::Wake::Scaled, seconds);
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineScheduler::Suspend(h, RoutineTask::Wake::Frame);
}

void WaitNextPhysicsStep::await_suspend(Routine::Handle h) const noexcept {
  RoutineScheduler::Suspend(h, RoutineTask::Wake::Physics);
}

namespace detail {
void SuspendUntil(Routine::Handle h, bool (*poll)(void*), void* arg) noexcept {
  RoutineScheduler::SuspendPoll(h, poll, arg);
}
}  // namespace detail

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  SchedulerState& s = state();
  RoutineTask* t = acquire();
  t->root = h;
  t->current = h;
  t->owner = &owner;
  t->prevOfOwner = nullptr;
  t->nextOfOwner = owner.routines_;
  if (owner.routines_) owner.routines_->prevOfOwner = t;
  owner.routines_ = t;
  t->wake = RoutineTask::Wake::Running;
  t->live = true;
  h.promise().task = t;
  s.tasks.push_back(t);
  // Taken before the first run: if the routine finishes there, release raises the generation, and
  // a later handle would match the task's next user.
  const RoutineHandle handle(t, t->generation);
  resume(*t);
  return handle;
}

void RoutineScheduler::Suspend(Routine::Handle h, RoutineTask::Wake wake, double seconds) {
  RoutineTask* t = h.promise().task;
  if (!t) return;
  // The innermost routine waiting, perhaps a child, is where resume must go on, not the root.
  t->current = h;
  t->wake = wake;
  t->wakeFrame = Time::frameCount() + 1;
  t->wakeStep = state().physicsSteps + 1;
  t->until = (wake == RoutineTask::Wake::Unscaled ? Time::unscaledTime() : Time::time()) + seconds;
}

void RoutineScheduler::SuspendPoll(Routine::Handle h, bool (*poll)(void*), void* arg) {
  Suspend(h, RoutineTask::Wake::Poll);
  if (RoutineTask* t = h.promise().task) {
    t->poll = poll;
    t->pollArg = arg;
  }
}

void RoutineScheduler::OnFinished(RoutineTask& task) { task.wake = RoutineTask::Wake::Finished; }

// Leaves the handle for resume's loop instead of resuming it here, so long chains of awaits don't
// nest on the call stack.
void RoutineScheduler::HandOver(RoutineTask* task, std::coroutine_handle<> h) {
  if (task) task->next = h;
  else h.resume();
}

bool RoutineScheduler::due(const RoutineTask& t) {
  // Even a wait of 0 seconds begun in frame 10 holds until frame 11, which also stops a routine
  // started during a pass from running twice in it.
  if (Time::frameCount() < t.wakeFrame) return false;
  switch (t.wake) {
    case RoutineTask::Wake::Frame: return true;
    case RoutineTask::Wake::Scaled: return Time::time() + kTimeSlack >= t.until;
    case RoutineTask::Wake::Unscaled: return Time::unscaledTime() + kTimeSlack >= t.until;
    case RoutineTask::Wake::Poll: return t.poll(t.pollArg);
    default: return false;
  }
}

void RoutineScheduler::resume(RoutineTask& t) {
  t.wake = RoutineTask::Wake::Running;
  for (std::coroutine_handle<> h = t.current; h; h = std::exchange(t.next, {})) h.resume();
  if (t.wake == RoutineTask::Wake::Finished) release(t);
}

void RoutineScheduler::release(RoutineTask& t) {
  if (!t.live) return;
  t.live = false;
  ++t.generation;
  // Child routines being awaited are held in their parents' frames, so destroying the root ends
  // them too.
  if (t.root) t.root.destroy();
  t.root = {};
  t.current = {};
  t.next = {};
  if (t.owner) {
    if (t.prevOfOwner) t.prevOfOwner->nextOfOwner = t.nextOfOwner;
    else t.owner->routines_ = t.nextOfOwner;
    if (t.nextOfOwner) t.nextOfOwner->prevOfOwner = t.prevOfOwner;
  }
  t.owner = nullptr;
  t.prevOfOwner = t.nextOfOwner = nullptr;
  state().dirty = true;
}

void RoutineScheduler::ResumeFrame() {
  SchedulerState& s = state();
  ++s.iterating;
  // The size is read afresh each turn because a resumed routine may start others, which append to
  // the list.
  for (size_t i = 0; i < s.tasks.size(); ++i) {
    RoutineTask* t = s.tasks[i];
    if (t->live && t->wake != RoutineTask::Wake::Running && t->wake != RoutineTask::Wake::Physics && due(*t))
      resume(*t);
  }
  --s.iterating;
  compact();
}

void RoutineScheduler::ResumePhysics() {
  SchedulerState& s = state();
  // Counted before the walk: a wait made during step 5 asks for step 6, so it can't wake in the
  // same pass.
  ++s.physicsSteps;
  ++s.iterating;
  for (size_t i = 0; i < s.tasks.size(); ++i) {
    RoutineTask* t = s.tasks[i];
    if (t->live && t->wake == RoutineTask::Wake::Physics && s.physicsSteps >= t->wakeStep) resume(*t);
  }
  --s.iterating;
  compact();
}

void RoutineScheduler::EndAllOf(Component& owner) {
  while (RoutineTask* t = owner.routines_) release(*t);
  compact();
}

void RoutineScheduler::compact() {
  SchedulerState& s = state();
  if (s.iterating > 0 || !s.dirty) return;
  s.dirty = false;
  size_t kept = 0;
  // Keeps start order: live A, dead B, live C becomes A, C, with B going to the spares.
  for (RoutineTask* t : s.tasks) {
    if (t->live) s.tasks[kept++] = t;
    else s.spare.push_back(t);
  }
  s.tasks.resize(kept);
}

void RoutineScheduler::ReleaseSpares() {
  compact();
  for (RoutineTask* t : state().spare) delete t;
  state().spare.clear();
}

size_t RoutineScheduler::Running() {
  size_t n = 0;
  // Dead tasks can linger here until compaction, so only live ones count.
  for (RoutineTask* t : state().tasks) n += t->live ? 1 : 0;
  return n;
}

size_t RoutineScheduler::CountOf(const Component& owner) {
  size_t n = 0;
  for (RoutineTask* t = owner.routines_; t; t = t->nextOfOwner) ++n;
  return n;
}

}  // namespace rr
