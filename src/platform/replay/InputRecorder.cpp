#include "platform/replay/InputRecorder.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace rr {
namespace {

// About an hour of steady swiping before the storage has to grow.
constexpr size_t kReservedEvents = 16384;

struct RecorderState {
  bool on = false;
  RunRecord record;
  uint64_t runEndFrame = 0;
  int32_t runScore = 0;
  uint64_t runEnds = 0;
  int lastWidth = 0, lastHeight = 0;
};

RecorderState& state() {
  static RecorderState s;
  return s;
}

// Inside a frame an event belongs to that frame; between frames, to the frame that runs next.
uint64_t eventFrame() { return Time::frameCount() + (Engine::inFrame() ? 0 : 1); }

void push(RunEvent e) {
  RecorderState& s = state();
  e.frame = eventFrame();
  s.record.events.push_back(std::move(e));
}

}  // namespace

void InputRecorder::Start(RunRecord header) {
  RecorderState& s = state();
  s = RecorderState{};
  s.on = true;
  s.record = std::move(header);
  s.record.events.clear();
  s.record.events.reserve(kReservedEvents);
  s.lastWidth = s.record.screenWidth;
  s.lastHeight = s.record.screenHeight;
}

void InputRecorder::Stop() { state() = RecorderState{}; }
bool InputRecorder::recording() { return state().on; }

void InputRecorder::NotePointer(RunEvent::Kind kind, float x, float y) {
  if (!state().on) return;
  RunEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  push(std::move(e));
}

void InputRecorder::NoteWheel(float x, float y, float notches) {
  if (!state().on) return;
  RunEvent e;
  e.kind = RunEvent::Kind::Wheel;
  e.x = x;
  e.y = y;
  e.notches = notches;
  push(std::move(e));
}

void InputRecorder::NoteButton(std::string_view objectName, RunEvent::Phase phase) {
  if (!state().on) return;
  if (phase == RunEvent::Phase::BeforeFrame && Engine::inFrame()) {
    // A press in the middle of a frame's steps cannot be put back at the same point of a replay;
    // the bot and the keys press between frames or in the input phase.
    Log::Warning("a button was pressed by name in the middle of a frame; this launch will not replay exactly");
    phase = RunEvent::Phase::InputPhase;
  }
  RunEvent e;
  e.kind = RunEvent::Kind::ButtonPress;
  e.phase = phase;
  e.name.assign(objectName);
  push(std::move(e));
}

void InputRecorder::NoteAppPause(bool paused) {
  if (!state().on) return;
  RunEvent e;
  e.kind = paused ? RunEvent::Kind::AppPause : RunEvent::Kind::AppResume;
  push(std::move(e));
}

void InputRecorder::NoteScreenSize(int width, int height) {
  RecorderState& s = state();
  if (!s.on || (width == s.lastWidth && height == s.lastHeight)) return;
  s.lastWidth = width;
  s.lastHeight = height;
  RunEvent e;
  e.kind = RunEvent::Kind::ScreenSize;
  e.x = static_cast<float>(width);
  e.y = static_cast<float>(height);
  push(std::move(e));
}

void InputRecorder::MarkRunEnd(int32_t score) {
  RecorderState& s = state();
  s.runEndFrame = Time::frameCount();
  s.runScore = score;
  ++s.runEnds;
}

uint64_t InputRecorder::lastRunEndFrame() { return state().runEndFrame; }
int32_t InputRecorder::lastRunScore() { return state().runScore; }
uint64_t InputRecorder::runEndsMarked() { return state().runEnds; }

RunRecord InputRecorder::RecordUntilNow() {
  const RecorderState& s = state();
  RunRecord out = s.record;
  out.endFrame = Time::frameCount();
  out.runEndFrame = s.runEndFrame;
  out.runScore = s.runScore;
  // Events noted between frames belong to the next frame, which has not run.
  while (!out.events.empty() && out.events.back().frame > out.endFrame) out.events.pop_back();
  return out;
}

std::string InputRecorder::EncodeUntilNow() {
  RecorderState& s = state();
  RunRecord& r = s.record;
  const uint64_t endFrame = r.endFrame, runEndFrame = r.runEndFrame;
  const int32_t runScore = r.runScore;
  r.endFrame = Time::frameCount();
  r.runEndFrame = s.runEndFrame;
  r.runScore = s.runScore;
  // Events noted between frames belong to the next frame, which has not run.
  size_t count = r.events.size();
  while (count > 0 && r.events[count - 1].frame > r.endFrame) --count;
  std::string bytes = r.Encode(count);
  r.endFrame = endFrame;
  r.runEndFrame = runEndFrame;
  r.runScore = runScore;
  return bytes;
}

}  // namespace rr
