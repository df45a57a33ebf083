#pragma once
// A sound in memory: mono 16-bit PCM at a sample rate. Clips are shared (std::shared_ptr) between the
// sources that play them; the audio device uploads each clip once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class AudioClip {
 public:
  static constexpr int kMinSampleRate = 8000;
  static constexpr int kMaxSampleRate = 192000;

  // A clip from samples in -1 … 1 (values beyond are clipped). A sample rate outside
  // [kMinSampleRate, kMaxSampleRate], no samples, or a sample that is not a finite number gives
  // nullptr and a log line naming the clip and the fault.
  static std::shared_ptr<const AudioClip> FromFloat(std::string_view name, int sampleRate,
                                                    const std::vector<float>& samples);
  static std::shared_ptr<const AudioClip> FromPcm16(std::string_view name, int sampleRate,
                                                    std::vector<int16_t> samples);
  // A clip of known length whose samples are made on first use, by `make` (-1 … 1): long music
  // that a run without sound never needs costs nothing at start. Samples that do not come out at the
  // stated count are cut or padded with silence, and a sample that is not a number becomes silence;
  // either is logged.
  static std::shared_ptr<const AudioClip> Deferred(std::string_view name, int sampleRate, size_t sampleCount,
                                                   std::function<std::vector<float>()> make);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return 1; }
  size_t sampleCount() const { return count_; }
  // Seconds.
  float length() const { return static_cast<float>(count_) / static_cast<float>(sampleRate_); }
  // The samples (made now if this clip was deferred and they are not made yet).
  const std::vector<int16_t>& samples() const;
  bool ready() const { return !make_; }

  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
  AudioClip(std::string name, int sampleRate, size_t count, std::function<std::vector<float>()> make);

 private:
  std::string name_;
  int sampleRate_;
  size_t count_;
  mutable std::vector<int16_t> samples_;
  mutable std::function<std::vector<float>()> make_;
};

}  // namespace rr
