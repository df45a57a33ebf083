// Audio sources without a device: the state a player would hear, kept silently frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"
#include "support/EngineFixture.h"

namespace rr {
namespace {

// One second of a quiet tone at 8 kHz.
std::shared_ptr<const AudioClip> secondLong() {
  // 8000 samples at 8000 Hz make exactly one second, and the frame counts in the tests below are
  // chosen around that length.
  std::vector<float> s(8000);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.25f * std::sin(static_cast<float>(i) * 0.3f);
  return AudioClip::FromFloat("tone", 8000, s);
}

// Gives each test a silent device, a captured log and a source that already holds the one-second
// clip. The object's name, "music", matters because the expected log messages quote it.
class AudioSourceSilent : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Log::SetEchoToStderr(false);
    Log::StartCapture();
    AudioDevice::Install(/*silent=*/true);
    source = &GameObject::Create("music").AddComponent<AudioSource>();
    source->setClip(secondLong());
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Log::SetEchoToStderr(true);
  }
  // The component belongs to its game object, so the fixture only points at it and frees nothing.
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceSilent, PlaysPausesAndContinuesWithTimeFromTheFrameClock) {
  ASSERT_FALSE(AudioDevice::hasDevice());
  source->setPitch(1.5f);
  source->Play();
  Engine::RunFrames(20);
  EXPECT_TRUE(source->isPlaying());
  // Twenty frames of 1/60 s at pitch 1.5 move the clip on by 0.5 s, well short of its end, so the
  // source still counts as playing.
  EXPECT_NEAR(source->time(), 20 / 60.0 * 1.5, 1e-4);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  const float held = source->time();
  Engine::RunFrames(30);
  EXPECT_FLOAT_EQ(source->time(), held);
  source->UnPause();
  Engine::RunFrames(4);
  // Only the four frames after UnPause count: 0.5 + 0.1 = 0.6 s. The 30 paused frames add nothing.
  EXPECT_NEAR(source->time(), held + 4 / 60.0 * 1.5, 1e-4);
  // Play starts again from the beginning, whatever the state.
  source->Play();
  EXPECT_EQ(source->time(), 0.f);
  // A sound is not slowed by the game's time scale (the pause screen pauses the music itself).
  Time::setTimeScale(0);
  // Six frames at pitch 1.5 still give 0.15 s although the scale is 0, so the source follows the
  // unscaled frame time.
  Engine::RunFrames(6);
  EXPECT_NEAR(source->time(), 6 / 60.0 * 1.5, 1e-4);
}

TEST_F(AudioSourceSilent, AClipEndsUnlessLoopedAndPauseOrUnpauseOutOfTurnDoNothing) {
  source->UnPause();  // never paused
  EXPECT_FALSE(source->isPlaying());
  source->Pause();  // not playing
  EXPECT_FALSE(source->isPaused());
  source->Play();
  // 61 frames last about 1.017 s, just past the clip's end. Exactly 60 would leave the result to
  // rounding.
  Engine::RunFrames(61);
  EXPECT_FALSE(source->isPlaying());
  // Reaching the end also rewinds, so a finished source reads 0 and not the clip's length.
  EXPECT_EQ(source->time(), 0.f);

  source->setLoop(true);
  source->Play();
  // 90 frames are 1.5 s, which wraps once round the one-second clip and leaves 0.5.
  Engine::RunFrames(90);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5, 1e-3);
  // Hiding the object silences it.
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceSilent, BadValuesAreRefusedAndSaidSo) {
  source->setPitch(2);
  // A value that is not finite is refused outright, so the pitch of 2 set just before must
  // survive.
  source->setPitch(std::nanf(""));
  source->setVolume(INFINITY);
  source->setTime(std::nanf(""));
  EXPECT_EQ(source->pitch(), 2.f);
  EXPECT_EQ(source->volume(), 1.f);
  EXPECT_TRUE(Log::CapturedContains("audio source 'music': pitch must be a number, kept the old value"));
  EXPECT_TRUE(Log::CapturedContains("audio source 'music': volume must be a number"));
  // Finite values out of range are clamped instead: -1 rises to the minimum pitch, and a volume of
  // 3 falls to 1.
  source->setPitch(-1);
  EXPECT_EQ(source->pitch(), AudioSource::kMinPitch);
  source->setVolume(3);
  EXPECT_EQ(source->volume(), 1.f);

  AudioSource& empty = GameObject::Create("empty").AddComponent<AudioSource>();
  empty.Play();
  EXPECT_FALSE(empty.isPlaying());
  EXPECT_TRUE(Log::CapturedContains("audio source 'empty' has no clip to play"));

  // A clip that can't be built comes back as null with its reason in the log, so callers have to
  // check the pointer.
  EXPECT_EQ(AudioClip::FromFloat("slow", 100, {0.1f}), nullptr);
  EXPECT_TRUE(Log::CapturedContains("audio clip 'slow': sample rate 100 Hz is outside"));
  EXPECT_EQ(AudioClip::FromFloat("none", 22050, {}), nullptr);
  EXPECT_TRUE(Log::CapturedContains("audio clip 'none' has no samples"));
  EXPECT_EQ(AudioClip::FromFloat("nan", 22050, {0.f, std::nanf("")}), nullptr);
  // The index in the message counts from zero: sample 1 is the second value.
  EXPECT_TRUE(Log::CapturedContains("audio clip 'nan': sample 1 is not a number"));
  // Loud samples are clipped, not wrapped.
  const auto loud = AudioClip::FromFloat("loud", 22050, {2.f, -2.f});
  ASSERT_NE(loud, nullptr);
  // Full scale is 32767 on both sides, so -2 is clipped to -1 and becomes -32767, not -32768.
  EXPECT_EQ(loud->samples(), (std::vector<int16_t>{32767, -32767}));
}

TEST_F(AudioSourceSilent, ADeferredClipIsMadeOnlyWhenItsSamplesAreWanted) {
  int made = 0;
  // The promised 16000 samples at 8000 Hz fix the length at 2 s before the generator has run.
  auto music = AudioClip::Deferred("music", 8000, 16000, [&] {
    ++made;
    return std::vector<float>(15000, 0.5f);  // a thousand samples short
  });
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->length(), 2.f);
  source->setClip(music);
  source->Play();
  Engine::RunFrames(60);  // playing silently needs its length only
  EXPECT_EQ(made, 0);
  EXPECT_NEAR(source->time(), 1.f, 1e-3);
  EXPECT_FALSE(music->ready());
  const auto& pcm = music->samples();
  // The second request must reuse the samples already made, which keeps the count at 1.
  music->samples();
  EXPECT_EQ(made, 1);
  ASSERT_EQ(pcm.size(), 16000u);
  // Index 14999 is the last sample the generator made: 0.5 of full scale is 16383.5, rounded to
  // 16384.
  EXPECT_EQ(pcm[14999], 16384);
  EXPECT_EQ(pcm[15000], 0);  // padded with silence, and said so
  EXPECT_TRUE(Log::CapturedContains("audio clip 'music': made 15000 samples for 16000"));
  EXPECT_EQ(AudioClip::Deferred("none", 8000, 100, nullptr), nullptr);
}

}  // namespace
}  // namespace rr
