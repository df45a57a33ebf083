#include "platform/engine/audio/AudioClip.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace rr {
namespace {

bool checkShape(std::string_view name, int sampleRate, size_t count) {
  if (sampleRate < AudioClip::kMinSampleRate || sampleRate > AudioClip::kMaxSampleRate) {
    Log::Error("audio clip '" + std::string(name) + "': sample rate " + std::to_string(sampleRate) +
               " Hz is outside " + std::to_string(AudioClip::kMinSampleRate) + " … " +
               std::to_string(AudioClip::kMaxSampleRate) + " Hz");
    return false;
  }
  if (count == 0) {
    Log::Error("audio clip '" + std::string(name) + "' has no samples");
    return false;
  }
  return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string_view name, int sampleRate,
                                                      const std::vector<float>& samples) {
  if (!checkShape(name, sampleRate, samples.size())) return nullptr;
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float s = samples[i];
    if (!std::isfinite(s)) {
      Log::Error("audio clip '" + std::string(name) + "': sample " + std::to_string(i) + " is not a number");
      return nullptr;
    }
    const float c = s > 1.f ? 1.f : (s < -1.f ? -1.f : s);
    pcm[i] = static_cast<int16_t>(c * 32767.f + (c >= 0.f ? 0.5f : -0.5f));
  }
  return std::make_shared<const AudioClip>(std::string(name), sampleRate, std::move(pcm));
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string_view name, int sampleRate,
                                                      std::vector<int16_t> samples) {
  if (!checkShape(name, sampleRate, samples.size())) return nullptr;
  return std::make_shared<const AudioClip>(std::string(name), sampleRate, std::move(samples));
}

}  // namespace rr
