#pragma once
// The figures of --stats: frames, wall time, CPU per frame (median and 99th percentile), objects
// alive and peak memory. CPU time per frame goes into a histogram of microseconds, so that an
// hour-long run keeps a constant footprint.
#include <array>
#include <cstdint>
#include <string>

namespace rr::app {

class RunStats {
 public:
  void BeginFrame();
  void EndFrame();
  void Start();
  void Stop();
  uint64_t frames() const { return frames_; }
  double percentileMicros(double p) const;
  double wallSeconds() const { return wallSeconds_; }
  static long peakMemoryKiB();
  std::string Report() const;

 private:
  static constexpr int kBuckets = 50000;  // 0.1 µs buckets up to 5 ms
  static constexpr double kBucketMicros = 0.1;
  std::array<uint32_t, kBuckets + 1> histogram_{};
  uint64_t frames_ = 0;
  double frameStart_ = 0;
  double wallStart_ = 0;
  double wallSeconds_ = 0;
  double maxMicros_ = 0;
};

}  // namespace rr::app
