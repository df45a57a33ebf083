/*
 * Keeps a run as samples in whole centimetres and millimetres, and turns them into bytes and back.
 * Add rounds and limits each value so that Encode can write it in 16 bits; distances are totals in
 * memory but differences in the bytes, so Decode adds them up again.
 */
#include "replay/GhostTrace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {
namespace {

constexpr char kMagic[4] = {'R', 'G', 'H', '1'};
constexpr size_t kHeader = 8;
constexpr size_t kSampleBytes = 6;

// Rounds to the nearest centimetre and stays within 16 bits: 1.234 m gives 123, and anything past
// 327.67 m gives 32767.
int16_t centimetres(float metres) {
  return static_cast<int16_t>(std::clamp(std::lround(metres * 100.0f), -32767L, 32767L));
}

void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

uint16_t get16(const std::string& in, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(in[at]) | static_cast<uint8_t>(in[at + 1]) << 8);
}

}  // namespace

void GhostTrace::Add(float x, float y, float distance) {
  if (samples_.size() >= kMaxSamples) return;
  Sample s;
  s.xCm = centimetres(x);
  s.yCm = centimetres(y);
  // The distance only grows (a push-back sets the runner back, not its run), one step at most
  // what the format carries.
  const uint32_t last = samples_.empty() ? 0 : samples_.back().distanceMm;
  const double mm = std::isfinite(distance) ? std::max(0.0, distance * 1000.0) : 0.0;
  // The step is measured from the stored total: after 1200 mm, a distance of 1.75 m adds 550. A
  // step above 65535 mm is cut, and later samples take up the rest. The first sample is 0 whatever
  // distance it is given.
  s.distanceMm = samples_.empty() ? 0 : last + static_cast<uint32_t>(std::clamp(mm - last, 0.0, 65535.0));
  samples_.push_back(s);
}

GhostTrace::Place GhostTrace::At(double seconds) const {
  if (samples_.empty()) return {};
  const double step = std::max(0.0, seconds) / kStep;
  // At 0.25 s step is 2.5, halfway between samples 2 and 3. Past the end, i and j are both the
  // last sample.
  const size_t i = std::min(static_cast<size_t>(step), samples_.size() - 1);
  const size_t j = std::min(i + 1, samples_.size() - 1);
  const float f = j == i ? 0.0f : static_cast<float>(step - static_cast<double>(i));
  const auto mix = [f](double a, double b) { return static_cast<float>(a + (b - a) * f); };
  const Sample& a = samples_[i];
  const Sample& b = samples_[j];
  return {mix(a.xCm, b.xCm) / 100.0f, mix(a.yCm, b.yCm) / 100.0f, mix(a.distanceMm, b.distanceMm) / 1000.0f};
}

std::string GhostTrace::Encode() const {
  std::string out(kMagic, sizeof kMagic);
  const uint32_t n = static_cast<uint32_t>(samples_.size());
  put16(out, static_cast<uint16_t>(n & 0xFFFF));
  put16(out, static_cast<uint16_t>(n >> 16));
  uint32_t last = 0;
  for (const Sample& s : samples_) {
    put16(out, static_cast<uint16_t>(s.xCm));
    put16(out, static_cast<uint16_t>(s.yCm));
    // Fits in 16 bits because Add lets the total grow by at most 65535 a sample.
    put16(out, static_cast<uint16_t>(s.distanceMm - last));
    last = s.distanceMm;
  }
  return out;
}

bool GhostTrace::Decode(const std::string& bytes, GhostTrace& out, std::string& why) {
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "not a ghost trace";
    return false;
  }
  const uint32_t n = get16(bytes, 4) | static_cast<uint32_t>(get16(bytes, 6)) << 16;
  // The count must match the length exactly, which keeps the loop's reads inside bytes: two
  // samples need 8 + 2 * 6 = 20.
  if (n > kMaxSamples || bytes.size() != kHeader + static_cast<size_t>(n) * kSampleBytes) {
    why = "the ghost trace is truncated or too long";
    return false;
  }
  std::vector<Sample> samples(n);
  uint32_t distance = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const size_t at = kHeader + i * kSampleBytes;
    samples[i].xCm = static_cast<int16_t>(get16(bytes, at));
    samples[i].yCm = static_cast<int16_t>(get16(bytes, at + 2));
    distance += get16(bytes, at + 4);
    samples[i].distanceMm = distance;
  }
  out.samples_ = std::move(samples);
  return true;
}

}  // namespace game
