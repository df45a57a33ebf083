#pragma once
// A sound in memory: mono 16-bit PCM at a sample rate. Clips are shared (std::shared_ptr) between the
// sources that play them; the audio device uploads each clip once.
#include <cstdint>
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

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return 1; }
  size_t sampleCount() const { return samples_.size(); }
  // Seconds.
  float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
  const std::vector<int16_t>& samples() const { return samples_; }

  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);

 private:
  std::string name_;
  int sampleRate_;
  std::vector<int16_t> samples_;
};

}  // namespace rr
