/*
 * Feeds a record's events back into the engine in frame order. The caller alternates BeforeFrame
 * with running one frame until finished() is true, while next_ moves forward through the events.
 * Live input stays blocked for the lifetime of the object.
 */
#include "platform/replay/InputReplayer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/UiSystem.h"

namespace rr {

// The record is kept by reference and must outlive the replayer.
InputReplayer::InputReplayer(const RunRecord& record) : record_(record) {
  Input::SetLiveInputBlocked(true);
  Input::ApplyScreenSize(record.screenWidth, record.screenHeight);
}

InputReplayer::~InputReplayer() { Input::SetLiveInputBlocked(false); }

bool InputReplayer::finished() const { return Time::frameCount() >= record_.endFrame; }

bool InputReplayer::BeforeFrame(std::string& why) {
  // Matches the recorder's numbering: with 6 frames counted, the events of frame 7 are applied
  // now.
  const uint64_t frame = Time::frameCount() + 1;
  // A press queued for the input phase can fail only while its frame runs, so the failure is
  // collected one call later and reported against the previous frame.
  if (const std::string failed = ui::UiSystem::TakeInputPhaseFailure(); !failed.empty()) {
    why = "frame " + std::to_string(frame - 1) + ": " + failed;
    return false;
  }
  const auto& events = record_.events;
  for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
    const RunEvent& e = events[next_];
    switch (e.kind) {
      case RunEvent::Kind::PointerPress: Input::Inject(Input::EventKind::Press, e.x, e.y); break;
      case RunEvent::Kind::PointerMove: Input::Inject(Input::EventKind::Move, e.x, e.y); break;
      case RunEvent::Kind::PointerRelease: Input::Inject(Input::EventKind::Release, e.x, e.y); break;
      case RunEvent::Kind::Wheel: Input::InjectWheel(e.x, e.y, e.notches); break;
      case RunEvent::Kind::AppPause: Engine::SetApplicationPaused(true); break;
      case RunEvent::Kind::AppResume: Engine::SetApplicationPaused(false); break;
      case RunEvent::Kind::ScreenSize:
        Input::ApplyScreenSize(static_cast<int>(e.x), static_cast<int>(e.y));
        break;
      case RunEvent::Kind::ButtonPress:
        if (e.phase == RunEvent::Phase::InputPhase) {
          ui::UiSystem::PressInInputPhase(e.name);
        } else if (std::string reason; !ui::UiSystem::PressByName(e.name, &reason)) {
          why = "frame " + std::to_string(e.frame) + ": press " + e.name + ": " + reason;
          return false;
        }
        break;
    }
  }
  return true;
}

}  // namespace rr
