#include "app/RunStats.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

#include "platform/engine/Engine.h"

namespace rr::app {
namespace {
double clockSeconds(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

void RunStats::Start() { wallStart_ = clockSeconds(CLOCK_MONOTONIC); }
void RunStats::Stop() { wallSeconds_ = clockSeconds(CLOCK_MONOTONIC) - wallStart_; }

void RunStats::BeginFrame() { frameStart_ = clockSeconds(CLOCK_THREAD_CPUTIME_ID); }

void RunStats::EndFrame() {
  const double micros = (clockSeconds(CLOCK_THREAD_CPUTIME_ID) - frameStart_) * 1e6;
  maxMicros_ = std::max(maxMicros_, micros);
  const int bucket = std::min(kBuckets, static_cast<int>(micros / kBucketMicros));
  ++histogram_[bucket];
  ++frames_;
}

double RunStats::percentileMicros(double p) const {
  if (frames_ == 0) return 0;
  const uint64_t rank = static_cast<uint64_t>(p / 100.0 * static_cast<double>(frames_ - 1));
  uint64_t seen = 0;
  for (int i = 0; i <= kBuckets; ++i) {
    seen += histogram_[i];
    if (seen > rank) return i == kBuckets ? maxMicros_ : (i + 0.5) * kBucketMicros;
  }
  return maxMicros_;
}

long RunStats::peakMemoryKiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

std::string RunStats::Report() const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "frames: %llu\nwall time: %.3f s\ncpu per frame: p50 %.1f us, p99 %.1f us, max %.1f us\n"
                "objects alive: %zu\ncomponents alive: %zu\npeak memory: %.1f MiB\n",
                static_cast<unsigned long long>(frames_), wallSeconds_, percentileMicros(50), percentileMicros(99),
                maxMicros_, Engine::liveObjects(), Engine::liveComponents(), peakMemoryKiB() / 1024.0);
  return buf;
}

}  // namespace rr::app
