#pragma once
// Where a runner's body was through a run: its place across the lanes, its height and how far it
// had run, every tenth of a second of run time. The best run's trace is what the ghost runs by.
//
// Bytes (little-endian): "RGH1", a 4-byte sample count, then per sample x and y in centimetres as
// signed 16-bit numbers and the distance run since the last sample in millimetres as an unsigned
// 16-bit number (at most 65 m in a tenth of a second, well past the fastest jetpack).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace game {

class GhostTrace {
 public:
  static constexpr double kStep = 0.1;            // seconds of run time between samples
  static constexpr size_t kMaxSamples = 36000;    // an hour of running
  struct Place {
    float x = 0, y = 0, distance = 0;
  };

  void Clear() { samples_.clear(); }
  // Room for a whole run, so that taking samples never allocates while one is going.
  void Reserve() { samples_.reserve(kMaxSamples); }
  // A sample at the next step; past kMaxSamples the trace stops growing.
  void Add(float x, float y, float distance);
  bool empty() const { return samples_.empty(); }
  size_t size() const { return samples_.size(); }
  // Seconds of run the trace covers.
  double duration() const { return samples_.empty() ? 0 : (samples_.size() - 1) * kStep; }
  // Where the runner was `seconds` into the run, between samples on a straight line; past the end,
  // where the run ended.
  Place At(double seconds) const;

  std::string Encode() const;
  // False with `why` for bytes that are not a trace; `out` is left as it was.
  static bool Decode(const std::string& bytes, GhostTrace& out, std::string& why);

 private:
  struct Sample {
    int16_t xCm = 0, yCm = 0;
    uint32_t distanceMm = 0;  // from the start of the run
  };
  std::vector<Sample> samples_;
};

}  // namespace game
