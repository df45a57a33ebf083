// What the runner costs a frame once a run is going: its own step (forward run, clamps, score, the
// model placed), and a whole frame of the runner's scene on the real physics with a swipe, a jump
// or a roll every half second, with and without the launch's run record being taken. Also counts the
// heap allocations a frame makes (there should be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "content/RunnerContent.h"
#include "content/RunnerGround.h"
#include "data/managerdata.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PointerGestures.h"
#include "platform/engine/Time.h"
#include "platform/replay/InputRecorder.h"
#include "platform/store/SqliteStore.h"
#include "runner/Playermuving.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Every heap allocation of the program passes here, so that a frame's can be counted. The
// replacements hand out the C heap's blocks and give them back there: the compiler, seeing only
// the delete, takes the free for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using game::Playermuving;

class RunnerRun {
 public:
  RunnerRun() {
    rr::Engine::Shutdown();
    store_ = rr::SqliteStore::OpenInMemory();
    rr::KeyValueStore::SetCurrent(store_.get());
    rr::Input::SetScreenSize(540, 960);
    rr::Engine::BeginConstruction();
    rr::GameObject::Create("managerdata").AddComponent<game::managerdata>();
    content::BuildRunnerGround();
    content::BuildRunner();
    rr::Engine::EndConstruction();
    Playermuving& p = *Playermuving::player;
    p.transform().setPosition({0, 0.8f, 20});
    Playermuving::isplay = true;
    Playermuving::speedmuving = 15;
    rr::Time::setTimeScale(1);
    // Warm up: every kind of action once, so that pools and lists have their size.
    for (int i = 0; i < 240; ++i) Step(i);
  }
  ~RunnerRun() {
    rr::Engine::Shutdown();
    rr::KeyValueStore::SetCurrent(nullptr);
  }

  // One frame of play: a lane change, a jump or a roll every 30 frames, as a busy player swipes.
  void Step(int frame) {
    if (frame % 30 == 0) {
      static constexpr rr::SwipeDir kOrder[] = {rr::SwipeDir::Right, rr::SwipeDir::Up, rr::SwipeDir::Left,
                                                rr::SwipeDir::Down};
      Playermuving::player->alowjupm = true;  // the landing is the contacts' to tell
      rr::PointerGestures::QueueSwipe(kOrder[(frame / 30) % 4]);
    }
    rr::Engine::Frame(rr::Time::kFixedFrame);
    // Keep the run on the ground bed however long the benchmark goes on.
    Playermuving& p = *Playermuving::player;
    if (p.transform().position().z > 2000) {
      rr::Vec3 at = p.transform().position();
      at.z = 20;
      p.transform().setPosition(at);
      p.savethetranformcheckformuvingvoin = 20;
    }
  }

 private:
  std::unique_ptr<rr::SqliteStore> store_;
};

void BM_RunnerStep(benchmark::State& state) {
  RunnerRun run;
  Playermuving& p = *Playermuving::player;
  const long before = gAllocations.load();
  for (auto _ : state) {
    p.Update();
    benchmark::ClobberMemory();
    if (p.transform().position().z > 2000) p.transform().setPosition({0, 0.8f, 20});
  }
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RunnerStep);

// Argument 1: the run record is being taken, as in every launch of the game.
void BM_RunnerSceneFrame(benchmark::State& state) {
  RunnerRun run;
  const bool recording = state.range(0) != 0;
  if (recording) rr::InputRecorder::Start(rr::RunRecord{});
  int frame = 0;
  const long before = gAllocations.load();
  for (auto _ : state) run.Step(frame++);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
  if (recording) state.counters["inputs/frame"] = benchmark::Counter(
      static_cast<double>(rr::InputRecorder::RecordUntilNow().events.size()), benchmark::Counter::kAvgIterations);
  rr::InputRecorder::Stop();
}
BENCHMARK(BM_RunnerSceneFrame)->ArgName("recording")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
