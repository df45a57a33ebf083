// The launch's record as the game keeps it at a run's end: the frames that ran, the run's end, and
// the input noted so far, less what was noted for the frame that has not run yet.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/replay/InputRecorder.h"
#include "platform/replay/RunRecord.h"
#include "support/EngineFixture.h"

namespace rr {
namespace {

class Recorder : public test::EngineFixture {
 protected:
  void TearDown() override {
    InputRecorder::Stop();
    EngineFixture::TearDown();
  }
};

TEST_F(Recorder, TheEncodedRecordIsTheRecordUntilNowWithoutTheNextFramesInput) {
  RunRecord header;
  header.seed = 7;
  header.screenWidth = 540;
  header.screenHeight = 960;
  InputRecorder::Start(header);
  Engine::RunFrames(2);
  InputRecorder::NotePointer(RunEvent::Kind::PointerPress, 10, 20);
  Engine::RunFrames(3);
  InputRecorder::NoteButton("btnplay", RunEvent::Phase::BeforeFrame);
  InputRecorder::MarkRunEnd(4321);
  Engine::RunFrames(1);
  InputRecorder::NotePointer(RunEvent::Kind::PointerRelease, 10, 20);  // for the frame to come

  const RunRecord now = InputRecorder::RecordUntilNow();
  ASSERT_EQ(now.events.size(), 2u);
  EXPECT_EQ(now.events[1].name, "btnplay");
  EXPECT_EQ(now.runScore, 4321);
  const std::string bytes = InputRecorder::EncodeUntilNow();
  EXPECT_EQ(bytes, now.Encode());
  RunRecord back;
  std::string why;
  ASSERT_TRUE(RunRecord::Decode(bytes, back, why)) << why;
  EXPECT_EQ(back.events, now.events);
  EXPECT_EQ(back.endFrame, now.endFrame);
  EXPECT_EQ(back.runEndFrame, now.runEndFrame);
  // Keeping it changed nothing of the launch's record: the release still waits for its frame.
  Engine::RunFrames(1);
  EXPECT_EQ(InputRecorder::RecordUntilNow().events.size(), 3u);
}

}  // namespace
}  // namespace rr
