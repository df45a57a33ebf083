/*
 * Builds shared mono 16-bit clips from float, PCM or generated samples. The factories check the
 * sample rate and count before constructing, and return nullptr after logging a fault, so a clip
 * they hand out has a length above zero. Float input is converted at once. A deferred clip keeps
 * its generator until samples() first runs it, and the result is then kept for later calls.
 */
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
  // A clip without samples would have length 0, which AudioSource::Advance uses as the divisor
  // when it wraps a loop.
  if (count == 0) {
    Log::Error("audio clip '" + std::string(name) + "' has no samples");
    return false;
  }
  return true;
}

// Loud samples are clipped, not wrapped.
int16_t toPcm(float s) {
  const float c = s > 1.f ? 1.f : (s < -1.f ? -1.f : s);
  // The cast truncates toward zero, so half a step is added away from zero to round: 0.5 gives
  // 16383.5 + 0.5 = 16384, and -0.5 gives -16384.
  return static_cast<int16_t>(c * 32767.f + (c >= 0.f ? 0.5f : -0.5f));
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(samples.size()), samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, size_t count, std::function<std::vector<float>()> make)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(count), make_(std::move(make)) {}

const std::vector<int16_t>& AudioClip::samples() const {
  if (!make_) return samples_;
  const std::vector<float> made = make_();
  // Dropping the generator is what makes ready() true and sends later calls straight to samples_.
  make_ = nullptr;
  if (made.size() != count_)
    Log::Error("audio clip '" + name_ + "': made " + std::to_string(made.size()) + " samples for " +
               std::to_string(count_) + "; cut or padded with silence");
  // The stated count wins, so length() stays the same: for a count of 4, three made samples leave
  // a final 0, and six lose the last two.
  samples_.assign(count_, 0);
  size_t bad = 0;
  for (size_t i = 0; i < count_ && i < made.size(); ++i) {
    if (std::isfinite(made[i])) samples_[i] = toPcm(made[i]);
    else ++bad;
  }
  if (bad > 0) Log::Error("audio clip '" + name_ + "': " + std::to_string(bad) + " samples were not numbers; silenced");
  return samples_;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string_view name, int sampleRate,
                                                      const std::vector<float>& samples) {
  if (!checkShape(name, sampleRate, samples.size())) return nullptr;
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // One bad sample refuses the whole clip here, whereas a deferred clip is already in use by
    // then and can only silence it.
    if (!std::isfinite(samples[i])) {
      Log::Error("audio clip '" + std::string(name) + "': sample " + std::to_string(i) + " is not a number");
      return nullptr;
    }
    pcm[i] = toPcm(samples[i]);
  }
  return std::make_shared<const AudioClip>(std::string(name), sampleRate, std::move(pcm));
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string_view name, int sampleRate,
                                                      std::vector<int16_t> samples) {
  if (!checkShape(name, sampleRate, samples.size())) return nullptr;
  return std::make_shared<const AudioClip>(std::string(name), sampleRate, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string_view name, int sampleRate, size_t sampleCount,
                                                     std::function<std::vector<float>()> make) {
  if (!checkShape(name, sampleRate, sampleCount)) return nullptr;
  if (!make) {
    Log::Error("audio clip '" + std::string(name) + "' has nothing to make its samples");
    return nullptr;
  }
  return std::make_shared<const AudioClip>(std::string(name), sampleRate, sampleCount, std::move(make));
}

}  // namespace rr
