// The program's side of "How did I die?" when the second game does not do its part: it cannot be
// started, or it ends somewhere else than the live game. The game logs why and goes on untouched.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/LastSecondsReplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/replay/InputRecorder.h"
#include "replay/WatchAgain.h"
#include "support/EngineFixture.h"

namespace rr::app {
namespace {

class LastSecondsReplayFailing : public rr::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("railrush-watch-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Log::StartCapture();
    game::WatchAgain::Reset();
    InputRecorder::Start(RunRecord{});
    Engine::RunFrames(400);
    game::WatchAgain::NoteCrash();
    Engine::RunFrames(100);
  }
  void TearDown() override {
    InputRecorder::Stop();
    game::WatchAgain::Reset();
    std::filesystem::remove_all(dir_);
    EngineFixture::TearDown();
  }
  // A stand-in for the game's program: writes `state` where it is asked to and exits with 0.
  std::string fakeProgram(const std::string& state) {
    const std::string path = (dir_ / "fake-railrush").string();
    std::ofstream(path) << "#!/bin/sh\nwhile [ $# -gt 0 ]; do\n  if [ \"$1\" = --state-out ]; then echo '" << state
                        << "' > \"$2\"; fi\n  shift\ndone\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  std::string work() const { return (dir_ / "data").string(); }

  std::filesystem::path dir_;
};

TEST_F(LastSecondsReplayFailing, AProgramThatCannotStartIsALogLineAndTheGameTakesInputAgain) {
  LastSecondsReplay watch((dir_ / "no-such-program").string(), work(), /*headless=*/true);
  ASSERT_TRUE(game::WatchAgain::Request());
  EXPECT_FALSE(watch.StartAsked(nullptr));
  EXPECT_TRUE(Log::CapturedContains("cannot replay the last seconds: cannot start"));
  EXPECT_FALSE(Input::liveInputBlocked());
  EXPECT_EQ(watch.started(), 0);
  EXPECT_FALSE(game::WatchAgain::TakeRequest()) << "the ask is taken once";
  EXPECT_EQ(game::WatchAgain::status(), game::WatchAgain::Status::Failed) << "the button does not say so";
}

TEST_F(LastSecondsReplayFailing, AReplayThatEndsElsewhereIsNamedWithBothStatesKept) {
  LastSecondsReplay watch(fakeProgram("{\"runner\":{\"isplay\":true}}"), work(), /*headless=*/true);
  ASSERT_TRUE(game::WatchAgain::Request());
  EXPECT_TRUE(watch.StartAsked(nullptr));
  EXPECT_EQ(watch.started(), 1);
  EXPECT_EQ(watch.matched(), 0);
  EXPECT_TRUE(Log::CapturedContains("ended elsewhere than this game"));
  EXPECT_TRUE(std::filesystem::exists(work() + "/watch-again-state.json"));
  EXPECT_TRUE(std::filesystem::exists(work() + "/watch-again-live.json"));
  EXPECT_FALSE(Input::liveInputBlocked());
  // The player saw the replay: the button is free again, with nothing to say.
  EXPECT_EQ(game::WatchAgain::status(), game::WatchAgain::Status::Ready);
}

TEST_F(LastSecondsReplayFailing, AReplayThatFailsIsNamedWithItsOutput) {
  const std::string path = (dir_ / "failing-railrush").string();
  std::ofstream(path) << "#!/bin/sh\necho 'not a valid run' >&2\nexit 3\n";
  ::chmod(path.c_str(), 0755);
  LastSecondsReplay watch(path, work(), /*headless=*/true);
  ASSERT_TRUE(game::WatchAgain::Request());
  EXPECT_TRUE(watch.StartAsked(nullptr));
  EXPECT_TRUE(Log::CapturedContains("the replay of the last seconds failed (exit 3)"));
  std::ifstream out(work() + "/watch-again.log");
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, "not a valid run");
  EXPECT_FALSE(Input::liveInputBlocked());
  EXPECT_EQ(game::WatchAgain::status(), game::WatchAgain::Status::Failed) << "the button does not say so";
}

TEST_F(LastSecondsReplayFailing, OneReplayAtATimeAndAReplayOfTheLaunchStartsNone) {
  ASSERT_TRUE(game::WatchAgain::Request());
  EXPECT_FALSE(game::WatchAgain::Request()) << "a second tap asked for a second replay";
  // A replay of the launch takes the ask it replays and answers it at once, as the launch's ended.
  LastSecondsReplay replaying{LastSecondsReplay::ForAReplay{}};
  EXPECT_FALSE(replaying.StartAsked(nullptr));
  EXPECT_EQ(replaying.started(), 0);
  EXPECT_EQ(game::WatchAgain::status(), game::WatchAgain::Status::Ready);
  EXPECT_FALSE(Log::CapturedContains("cannot replay"));
  EXPECT_TRUE(game::WatchAgain::Request()) << "the button is not free again";
}

}  // namespace
}  // namespace rr::app
