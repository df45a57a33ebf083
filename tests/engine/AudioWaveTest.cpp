// Real sound through OpenAL Soft: its wave-file backend stands in for a sound card, and the file
// must hold the tone that was played, not silence. OpenAL reads its configuration once per process,
// so the playing happens in a fresh copy of this test program with the backend chosen in its
// environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/AssetCache.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"
#include "support/WaveOutput.h"

namespace rr {
namespace {

constexpr float kToneHz = 440.f;
constexpr float kToneSeconds = 0.6f;

// The child: plays a tone on the device its environment chose, in real time, and closes it. With
// RR_AUDIO_WAVE_CHILD=late the tone starts before the device opens, as the window's first sounds
// do (the window opens the device after its first frame): it must go on aloud once it opens.
TEST(AudioWaveChild, PlaysAToneOnTheConfiguredDevice) {
  const char* mode = std::getenv("RR_AUDIO_WAVE_CHILD");
  if (!mode) GTEST_SKIP() << "run by AudioWave.RendersTheClipIntoTheWaveFile";
  const bool late = std::strcmp(mode, "late") == 0;
  if (!late) {
    ASSERT_TRUE(AudioDevice::Open(false));
  }
  std::vector<float> tone(static_cast<size_t>(22050 * kToneSeconds));
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(6.2831853f * kToneHz * static_cast<float>(i) / 22050.f);
  auto& source = GameObject::Create("tone").AddComponent<AudioSource>();
  source.setClip(AudioClip::FromFloat("tone", 22050, tone));
  source.Play();
  if (late) {
    EXPECT_EQ(AudioDevice::voicesInUse(), 0u);
    ASSERT_TRUE(AudioDevice::Open(false));
    EXPECT_TRUE(source.isPlaying());
  }
  EXPECT_FALSE(AudioDevice::deviceName().empty());
  EXPECT_EQ(AudioDevice::voicesInUse(), 1u);
  float last = -1;
  const auto start = std::chrono::steady_clock::now();
  while (source.isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    AudioDevice::Update(0.02f);
    if (!source.isPlaying()) break;  // the end rewinds it
    EXPECT_GE(source.time(), last);  // the device's clock moves forward
    last = source.time();
  }
  EXPECT_FALSE(source.isPlaying()) << "the tone never ended";
  EXPECT_GT(last, kToneSeconds * 0.5f);
  // The asset cache's clear lets the tone's upload go once no source holds the clip, not before.
  EXPECT_EQ(AudioDevice::uploadedClips(), 1u);
  EXPECT_EQ(AssetCache::ClearUnused(), 0u) << "the source still holds the tone";
  Engine::Destroy(&source.gameObject());
  Engine::RunFrames(1);
  EXPECT_EQ(AssetCache::ClearUnused(), 1u);
  EXPECT_EQ(AudioDevice::uploadedClips(), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Engine::Shutdown();
  AudioDevice::Close();
}

TEST(AudioWave, RendersTheClipIntoTheWaveFile) {
  for (const char* mode : {"1", "late"}) {
    SCOPED_TRACE(std::string("device opened ") + (mode[0] == '1' ? "before the tone" : "after the tone began"));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("railrush-wave-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string wav = (dir / "out.wav").string();
    ASSERT_EQ(test::RunWithWaveOutput("AudioWaveChild.PlaysAToneOnTheConfiguredDevice",
                                      std::string("RR_AUDIO_WAVE_CHILD=") + mode, wav),
              0)
        << "the playing process failed";

    test::Wave w;
    std::string error;
    ASSERT_TRUE(test::ReadWave(wav, w, error)) << error;
    std::filesystem::remove_all(dir);
    ASSERT_GT(w.rate, 0);
    ASSERT_GE(w.samples.size(), static_cast<size_t>(w.rate * kToneSeconds)) << "shorter than the tone";
    // Loud where the tone played, and at the tone's pitch: its rising zero crossings, counted between
    // the first and the last loud sample, last as long as the tone.
    size_t first = w.samples.size(), last = 0;
    float peak = 0;
    for (size_t i = 0; i < w.samples.size(); ++i) {
      const float a = std::fabs(w.samples[i]);
      peak = std::max(peak, a);
      if (a > 0.1f) {
        first = std::min(first, i);
        last = i;
      }
    }
    ASSERT_GT(peak, 0.2f) << "the file is silent";
    double energy = 0;
    size_t rises = 0;
    for (size_t i = first + 1; i <= last; ++i) {
      energy += static_cast<double>(w.samples[i]) * w.samples[i];
      if (w.samples[i - 1] < 0 && w.samples[i] >= 0) ++rises;
    }
    const double rms = std::sqrt(energy / static_cast<double>(last - first));
    EXPECT_GT(rms, 0.5 * peak / std::sqrt(2.0)) << "not a steady tone";
    EXPECT_NEAR(static_cast<double>(last - first) / w.rate, kToneSeconds, 0.05);
    EXPECT_NEAR(static_cast<double>(rises) / (static_cast<double>(last - first) / w.rate), kToneHz, 5.0);
  }
}

}  // namespace
}  // namespace rr
