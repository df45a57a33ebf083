#pragma once
// The figures of --stats: frames, wall time, CPU per frame (median and 99th percentile), objects
// alive and peak memory. CPU time per frame goes into a histogram of microseconds, so that an
// hour-long run keeps a constant footprint.
//
// With --stats-every, also one line of live counts every so many seconds of game time, to watch a
// long run for growth: objects, components, physics bodies and colliders, routines, pooled blocks, heap in use,
// resident and peak memory, and the bot's runs and deaths when a bot plays. Taking a sample costs
// a read of /proc/self/statm and one write to stderr, and allocates nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rr::app {

// What one sample holds.
struct LiveCounts {
  double gameSeconds = 0;
  size_t objects = 0;
  size_t components = 0;
  int bodies = 0;          // physics bodies simulated
  int colliders = 0;       // colliders in the physics world
  size_t routines = 0;
  size_t blocks = 0;       // pooled blocks handed out (components, routine frames)
  double heapMiB = 0;      // bytes the allocator has handed out and not had back
  double residentMiB = 0;  // resident set now
  double peakMiB = 0;      // resident set at its highest so far
  int runs = -1;           // the bot's runs started and ended; -1 when no bot plays
  int deaths = -1;
};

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
  // The resident set now, from /proc/self/statm; 0 where that cannot be read.
  static long residentMemoryKiB();
  std::string Report() const;

  // A sample every `seconds` of game time (0: none), written to stderr by SampleIfDue.
  void SampleEvery(double seconds);
  // After a frame: writes the sample lines that came due by `gameSeconds`.
  void SampleIfDue(double gameSeconds);
  static LiveCounts Take(double gameSeconds);
  // The sample as one line (with its newline) into `out`; the length written, as snprintf.
  static int Format(const LiveCounts& counts, char* out, size_t size);

 private:
  static constexpr int kBuckets = 50000;  // 0.1 µs buckets up to 5 ms
  static constexpr double kBucketMicros = 0.1;
  std::array<uint32_t, kBuckets + 1> histogram_{};
  uint64_t frames_ = 0;
  double frameStart_ = 0;
  double wallStart_ = 0;
  double wallSeconds_ = 0;
  double maxMicros_ = 0;
  double sampleEvery_ = 0;
  uint64_t samplesTaken_ = 0;
};

}  // namespace rr::app
