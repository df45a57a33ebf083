/*
 * Turns queued pointer and wheel events into the input state that the game reads during a frame.
 * The Queue calls bring live input and are dropped while it is blocked, whereas the Inject calls
 * always get through. BeginFrame takes one pointer event and the whole wheel turn, notes them with
 * InputRecorder and sets the state, which then holds until the next BeginFrame.
 */
#include "platform/engine/Input.h"

#include <vector>

#include "platform/replay/InputRecorder.h"

namespace rr {
namespace {

struct PointerEvent {
  using Kind = Input::EventKind;
  Kind kind;
  float x, y;
};

RunEvent::Kind recordedKind(Input::EventKind k) {
  switch (k) {
    case Input::EventKind::Press: return RunEvent::Kind::PointerPress;
    case Input::EventKind::Move: return RunEvent::Kind::PointerMove;
    case Input::EventKind::Release: break;
  }
  return RunEvent::Kind::PointerRelease;
}

struct InputState {
  // A vector read from `head`: it keeps its storage, so queuing costs nothing once warm.
  std::vector<PointerEvent> queue;
  // Index of the next unread event; those before it are already consumed.
  size_t head = 0;
  bool down = false;
  bool held = false;
  bool up = false;
  bool takenByUi = false;
  bool blocked = false;
  // Counts the presses dropped while live input was blocked.
  uint64_t blockedPresses = 0;
  Vec3 position{0};
  float wheelQueued = 0;  // turned since the last frame began
  float wheel = 0;        // this frame's
  Vec2 wheelAt{0};
  int width = 1080;
  int height = 1920;
};

InputState& state() {
  static InputState s;
  return s;
}

}  // namespace

// Only button 0 exists here; others always read false.
bool Input::GetMouseButtonDown(int button) { return button == 0 && state().down; }
bool Input::GetMouseButton(int button) { return button == 0 && state().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && state().up; }
Vec3 Input::mousePosition() { return state().position; }
int Input::screenWidth() { return state().width; }
int Input::screenHeight() { return state().height; }

// Resizes from the live window are ignored while input is blocked; ApplyScreenSize gets past the
// block.
void Input::SetScreenSize(int width, int height) {
  if (state().blocked) return;
  ApplyScreenSize(width, height);
}

void Input::ApplyScreenSize(int width, int height) {
  // At least 1, so that a zero or negative size is never stored.
  state().width = width > 0 ? width : 1;
  state().height = height > 0 ? height : 1;
  InputRecorder::NoteScreenSize(state().width, state().height);
}

void Input::QueuePress(float x, float y) {
  if (state().blocked) ++state().blockedPresses;
  else state().queue.push_back({PointerEvent::Kind::Press, x, y});
}
void Input::QueueMove(float x, float y, bool mergeWithLast) {
  if (state().blocked) return;
  auto& q = state().queue;
  // Merges only with an unread move: one already consumed would swallow the new position. Press,
  // move to 5, move to 9 becomes press, move to 9.
  if (mergeWithLast && q.size() > state().head && q.back().kind == PointerEvent::Kind::Move)
    q.back() = {PointerEvent::Kind::Move, x, y};
  else q.push_back({PointerEvent::Kind::Move, x, y});
}
void Input::QueueRelease(float x, float y) {
  if (!state().blocked) state().queue.push_back({PointerEvent::Kind::Release, x, y});
}
bool Input::HasQueuedEvents() { return state().queue.size() > state().head; }
void Input::Inject(EventKind kind, float x, float y) { state().queue.push_back({kind, x, y}); }
void Input::SetLiveInputBlocked(bool blocked) { state().blocked = blocked; }
bool Input::liveInputBlocked() { return state().blocked; }
uint64_t Input::blockedPresses() { return state().blockedPresses; }

void Input::QueueWheel(float x, float y, float notches) {
  if (!state().blocked) InjectWheel(x, y, notches);
}

void Input::InjectWheel(float x, float y, float notches) {
  InputState& s = state();
  // Turns add up until the next frame, 1 and 0.5 giving 1.5, while the last position wins.
  s.wheelQueued += notches;
  s.wheelAt = Vec2(x, y);
}
float Input::wheelNotches() { return state().wheel; }
Vec2 Input::wheelPosition() { return state().wheelAt; }

void Input::BeginFrame() {
  InputState& s = state();
  s.wheel = s.wheelQueued;
  s.wheelQueued = 0;
  if (s.wheel != 0) InputRecorder::NoteWheel(s.wheelAt.x, s.wheelAt.y, s.wheel);
  s.down = s.up = false;
  // Cleared before the input systems run, so a claim lasts for one frame.
  s.takenByUi = false;
  // One queued event a frame: a tap made of a press and a release within one frame is still seen
  // as a press, then a release, and a gesture's moves reach the game frame by frame.
  if (s.head >= s.queue.size()) return;
  // A copy, because the clear below would destroy the element.
  const PointerEvent e = s.queue[s.head++];
  if (s.head == s.queue.size()) {
    s.queue.clear();
    s.head = 0;
  }
  InputRecorder::NotePointer(recordedKind(e.kind), e.x, e.y);
  s.position = Vec3(e.x, e.y, 0);
  // A press while already held, or a release without a press, only moves the pointer and reports
  // no edge.
  if (e.kind == PointerEvent::Kind::Press && !s.held) {
    s.down = s.held = true;
  } else if (e.kind == PointerEvent::Kind::Release && s.held) {
    s.up = true;
    s.held = false;
  }
}

// Drops queued events, the held button and the block on live input, but keeps the screen size.
void Input::Reset() {
  InputState& s = state();
  const int w = s.width, h = s.height;
  s = InputState{};
  s.width = w;
  s.height = h;
}

void Input::SetPressTakenByUi(bool taken) { state().takenByUi = taken; }
bool Input::pressTakenByUi() { return state().takenByUi; }

}  // namespace rr
