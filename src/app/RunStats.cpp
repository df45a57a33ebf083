/*
 * Measures a run in two ways: totals and CPU time per frame for a report at the end, and lines of
 * live counts during play. Start and Stop bracket the run on the wall clock, while BeginFrame and
 * EndFrame bracket each frame and feed a fixed-size histogram from which the percentiles are read.
 * Sampling is separate: once an interval is set, a call after each frame decides from game time
 * whether a line is due, gathers the counts, formats them in a stack buffer and writes them to
 * stderr.
 */
#include "app/RunStats.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime's allocator interface (the header does not ship with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/BlockPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/ui/UiSystem.h"
#include "runner/Autoplay.h"

namespace rr::app {
namespace {
// A reading means something only as a difference from another reading of the same clock.
double clockSeconds(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

void RunStats::Start() { wallStart_ = clockSeconds(CLOCK_MONOTONIC); }
void RunStats::Stop() { wallSeconds_ = clockSeconds(CLOCK_MONOTONIC) - wallStart_; }

// Thread CPU time leaves out sleeping, waiting and the work of other threads, so BeginFrame and
// EndFrame must be called on the same thread.
void RunStats::BeginFrame() { frameStart_ = clockSeconds(CLOCK_THREAD_CPUTIME_ID); }

void RunStats::EndFrame() {
  const double micros = (clockSeconds(CLOCK_THREAD_CPUTIME_ID) - frameStart_) * 1e6;
  maxMicros_ = std::max(maxMicros_, micros);
  // The division truncates: 12.34 µs falls in bucket 123. The extra last bucket takes everything
  // from 5 ms up, so a 7 ms frame, which would be bucket 70,000, lands in bucket 50,000.
  const int bucket = std::min(kBuckets, static_cast<int>(micros / kBucketMicros));
  ++histogram_[bucket];
  ++frames_;
}

double RunStats::percentileMicros(double p) const {
  if (frames_ == 0) return 0;
  // A zero-based rank, rounded down: with 100 frames, p99 gives 98.01 and so rank 98, the second
  // slowest frame, and p50 gives rank 49.
  const uint64_t rank = static_cast<uint64_t>(p / 100.0 * static_cast<double>(frames_ - 1));
  uint64_t seen = 0;
  for (int i = 0; i <= kBuckets; ++i) {
    seen += histogram_[i];
    // The answer is the middle of the bucket, 12.35 µs for bucket 123. The last bucket has no
    // upper edge, so the slowest frame measured stands for it.
    if (seen > rank) return i == kBuckets ? maxMicros_ : (i + 0.5) * kBucketMicros;
  }
  return maxMicros_;
}

namespace {
// The kernel folds the resident set into its high-water mark only now and then, so the mark can
// lag behind what is resident right now.
long peakWith(long residentKiB) {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return std::max(static_cast<long>(ru.ru_maxrss), residentKiB);
}
}  // namespace

long RunStats::peakMemoryKiB() { return peakWith(residentMemoryKiB()); }

long RunStats::residentMemoryKiB() {
  // statm: total pages, then resident pages. Plain read(2) into a stack buffer: no stdio buffer.
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[128];
  // One byte is kept back for the terminator that strtol needs.
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return 0;
  buf[n] = '\0';
  char* end = nullptr;
  // This call is made for `end` alone: it steps over the total so that the next call reads the
  // resident pages.
  std::strtol(buf, &end, 10);
  const long resident = std::strtol(end, nullptr, 10);
  // Pages to KiB: with 4096-byte pages the factor is 4, so 2,560 pages are 10,240 KiB.
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

namespace {
// Bytes handed out by the allocator and not yet given back. Under AddressSanitizer its own
// allocator serves the program and glibc's figures stay empty, so ask the sanitizer.
size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
  const struct mallinfo heap = ::mallinfo();
  return static_cast<size_t>(heap.uordblks) + static_cast<size_t>(heap.hblkhd);
#else
  const struct mallinfo2 heap = ::mallinfo2();
  // glibc counts large blocks it maps on their own in hblkhd and not in uordblks, so both are
  // needed.
  return heap.uordblks + heap.hblkhd;
#endif
}
}  // namespace

void RunStats::SampleEvery(double seconds) {
  sampleEvery_ = seconds > 0 ? seconds : 0;
  // Counting starts over, so the first line comes due at one full interval of game time.
  samplesTaken_ = 0;
}

void RunStats::SampleIfDue(double gameSeconds) {
  if (sampleEvery_ <= 0) return;
  // One line when a boundary is crossed, however many a long window frame stepped over.
  const double due = std::floor((gameSeconds + 1e-9) / sampleEvery_);
  // With a 10 s interval and 2 samples taken, a frame ending at 47 s gives due 4: one line is
  // written, the count jumps to 4 and the next line waits for 50 s. The tiny addition above lets a
  // time that rounding left just short of a boundary count as having reached it.
  if (due < static_cast<double>(samplesTaken_ + 1)) return;
  samplesTaken_ = static_cast<uint64_t>(due);
  char line[320];
  const int n = Format(Take(gameSeconds), line, sizeof line);
  // Format returns the length it wanted, which can exceed the buffer, so the write is capped at
  // the characters really there. A failed write is ignored on purpose.
  if (n > 0) (void)!::write(STDERR_FILENO, line, std::min(static_cast<size_t>(n), sizeof line - 1));
}

LiveCounts RunStats::Take(double gameSeconds) {
  LiveCounts c;
  c.gameSeconds = gameSeconds;
  c.objects = Engine::liveObjects();
  c.components = Engine::liveComponents();
  c.bodies = PhysicsWorld::bodyCount();
  c.colliders = PhysicsWorld::colliderCount();
  c.routines = RoutineScheduler::Running();
  c.blocks = BlockPool::Outstanding();
  c.heapMiB = static_cast<double>(heapInUse()) / (1024.0 * 1024.0);
  // Read once and used for both figures, so the peak in a line is never below its resident size.
  const long resident = residentMemoryKiB();
  c.residentMiB = static_cast<double>(resident) / 1024.0;
  c.peakMiB = static_cast<double>(peakWith(resident)) / 1024.0;
  if (const game::Autoplay* bot = game::Autoplay::instance) {
    c.runs = bot->runs;
    c.deaths = bot->deaths;
  }
  return c;
}

int RunStats::Format(const LiveCounts& c, char* out, size_t size) {
  const int n = std::snprintf(out, size,
                              "stats %.6g s: objects %zu, components %zu, bodies %d, colliders %d, routines %zu, blocks %zu, "
                              "heap %.2f MiB, rss %.1f MiB, peak %.1f MiB",
                              c.gameSeconds, c.objects, c.components, c.bodies, c.colliders, c.routines, c.blocks, c.heapMiB,
                              c.residentMiB, c.peakMiB);
  // Stops when the first part failed or was cut short, since `size - n` would otherwise wrap round
  // to a huge length.
  if (n < 0 || static_cast<size_t>(n) >= size) return n;
  int more = c.runs >= 0 ? std::snprintf(out + n, size - n, ", runs %d, deaths %d\n", c.runs, c.deaths)
                         : std::snprintf(out + n, size - n, "\n");
  return more < 0 ? more : n + more;
}

// The live counts and the peak are read at the moment of the call, so call it while the objects to
// be counted still exist, and after Stop, which sets the wall time.
std::string RunStats::Report() const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "frames: %llu\nwall time: %.3f s\ncpu per frame: p50 %.1f us, p99 %.1f us, max %.1f us\n"
                "objects alive: %zu\ncomponents alive: %zu\npeak memory: %.1f MiB\n"
                "ui: laid out whole %llu times, a widget alone after a move %llu times, a graphic drawn again alone %llu times\n",
                static_cast<unsigned long long>(frames_), wallSeconds_, percentileMicros(50), percentileMicros(99),
                maxMicros_, Engine::liveObjects(), Engine::liveComponents(), peakMemoryKiB() / 1024.0,
                static_cast<unsigned long long>(ui::UiSystem::layoutCount()),
                static_cast<unsigned long long>(ui::UiSystem::movedCount()),
                static_cast<unsigned long long>(ui::UiSystem::redrawCount()));
  return buf;
}

}  // namespace rr::app
