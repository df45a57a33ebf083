#pragma once
// Writes down every input as the game takes it, so that the launch can be played again exactly:
// the frame's pointer event when Input takes it from its queue (whoever queued it: the window, a
// script, the keys' gestures, the bot), the frame's turn of the mouse wheel, buttons pressed by name, the app going to the background
// and back, and the screen changing size. Frames are the engine's fixed steps, so a frame number
// and the event are all a replay needs. Taking an event costs a push onto storage reserved at the
// start; nothing is written while no record is going.
#include <cstdint>
#include <string_view>

#include "platform/replay/RunRecord.h"

namespace rr {

class InputRecorder {
 public:
  // Starts the launch's record with what shaped play at the start; the events start empty.
  static void Start(RunRecord header);
  static void Stop();
  static bool recording();

  // The engine's side.
  static void NotePointer(RunEvent::Kind kind, float x, float y);
  static void NoteWheel(float x, float y, float notches);
  static void NoteButton(std::string_view objectName, RunEvent::Phase phase);
  static void NoteAppPause(bool paused);
  static void NoteScreenSize(int width, int height);

  // A run ended in this frame with this score (the game says when). The record's proven run is
  // the last one marked.
  static void MarkRunEnd(int32_t score);
  static uint64_t lastRunEndFrame();
  static int32_t lastRunScore();
  static uint64_t runEndsMarked();

  // The record from the launch up to the frame that ran last.
  static RunRecord RecordUntilNow();
  // The same, encoded (RunRecord::Encode), without a copy of the launch's events on the way.
  static std::string EncodeUntilNow();
};

}  // namespace rr
