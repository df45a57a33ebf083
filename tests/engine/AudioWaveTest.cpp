// Real sound through OpenAL Soft: its wave-file backend stands in for a sound card, and the file
// must hold the tone that was played, not silence. OpenAL reads its configuration once per process,
// so the playing happens in a fresh copy of this test program with the backend chosen in its
// environment.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSource.h"

extern char** environ;

namespace rr {
namespace {

constexpr float kToneHz = 440.f;
constexpr float kToneSeconds = 0.6f;

// The WAV file's samples, as floats in -1 … 1, first channel only.
struct Wave {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
};

bool readWave(const std::string& path, Wave& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  uint32_t format = 0, bits = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = u32(at + 4);
    const size_t body = at + 8;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      format = u16(body);
      out.channels = static_cast<int>(u16(body + 2));
      out.rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
      if (format == 0xFFFE) format = u16(body + 24);  // the extensible form names the real one inside
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      const size_t end = std::min(bytes.size(), body + size);
      const size_t frame = static_cast<size_t>(out.channels) * bits / 8;
      if (frame == 0) break;
      for (size_t p = body; p + frame <= end; p += frame) {
        float v = 0;
        if (format == 3 && bits == 32) std::memcpy(&v, &bytes[p], 4);
        else if (format == 1 && bits == 16) v = static_cast<int16_t>(u16(p)) / 32768.f;
        else if (format == 1 && bits == 8) v = (static_cast<int>(bytes[p]) - 128) / 128.f;
        else if (format == 1 && bits == 32) v = static_cast<int32_t>(u32(p)) / 2147483648.f;
        else {
          error = "unexpected sample format " + std::to_string(format) + "/" + std::to_string(bits);
          return false;
        }
        out.samples.push_back(v);
      }
      return true;
    }
    at = body + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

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
    const std::string conf = (dir / "alsoft.conf").string();
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "ALSOFT_", 7) != 0) env.emplace_back(*e);
    env.push_back("ALSOFT_CONF=" + conf);
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back(std::string("RR_AUDIO_WAVE_CHILD=") + mode);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=AudioWaveChild.PlaysAToneOnTheConfiguredDevice";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the playing process failed";

    Wave w;
    std::string error;
    ASSERT_TRUE(readWave(wav, w, error)) << error;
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
