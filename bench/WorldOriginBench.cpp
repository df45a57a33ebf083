// What the world's moving origin costs: the bot's run in the whole game scene, frames with the
// origin check on and off taken in alternating blocks of the same run (their ratio is the check's
// price), and the frame on which the world moves back (every root object and physics body moved
// at once) against the run's ordinary frame.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "content/GameScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "runner/Autoplay.h"
#include "runner/Playermuving.h"
#include "track/WorldOrigin.h"

namespace {

using game::WorldOrigin;

double cpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e6 + ts.tv_nsec * 1e-3;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct BotRun {
  std::unique_ptr<rr::SqliteStore> store = rr::SqliteStore::OpenInMemory();
  BotRun() {
    rr::Engine::Shutdown();
    rr::Log::SetEchoToStderr(false);
    rr::KeyValueStore::SetCurrent(store.get());
    store->SetInt("hd", 1);
    rr::Input::SetScreenSize(540, 960);
    rr::ui::UiSystem::Install(/*drawing=*/false);  // the bot presses the menu's buttons
    WorldOrigin::Install();
    game::Autoplay::Enable();
    rr::Engine::BeginConstruction();
    content::BuildGameScene();
    rr::Engine::EndConstruction();
    rr::Engine::RunSeconds(15.5 + 20);  // past the loading bar, the bot's run under way
    frames = live = 0;
  }
  ~BotRun() {
    rr::Engine::Shutdown();
    game::Autoplay::Enable(false);
    WorldOrigin::SetEnabled(true);
    rr::KeyValueStore::SetCurrent(nullptr);
    rr::Log::SetEchoToStderr(true);
  }
  static double Frame() {
    const double t0 = cpuMicros();
    rr::Engine::RunFrames(1);
    const double spent = cpuMicros() - t0;
    ++frames;
    if (game::Playermuving::isplay) ++live;
    return spent;
  }
  static inline int frames = 0, live = 0;  // frames timed, and how many of them in a live run
};

// Blocks of 300 frames, the check on and off in turns: the two medians and their ratio.
void BM_RunFrameWithTheOriginCheck(benchmark::State& state) {
  BotRun run;
  std::vector<double> on, off;
  for (auto _ : state) {
    for (int block = 0; block < 20; ++block) {
      const bool check = block % 2 == 0;
      WorldOrigin::SetEnabled(check);
      for (int i = 0; i < 300; ++i) (check ? on : off).push_back(BotRun::Frame());
    }
  }
  WorldOrigin::SetEnabled(true);
  state.counters["on_p50_us"] = median(on);
  state.counters["off_p50_us"] = median(off);
  state.counters["on_over_off"] = median(on) / median(off);
  state.counters["live_share"] = static_cast<double>(BotRun::live) / BotRun::frames;
}
BENCHMARK(BM_RunFrameWithTheOriginCheck)->Iterations(1)->Unit(benchmark::kMillisecond);

// The world is laid a shift further on (untimed), and the next frame moves it back: that frame's
// cost against the ordinary frames around it.
void BM_FrameThatMovesTheWorldBack(benchmark::State& state) {
  BotRun run;
  std::vector<double> moving, ordinary;
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) {
      for (int k = 0; k < 30; ++k) ordinary.push_back(BotRun::Frame());
      const float z = game::Playermuving::player->transform().position().z;
      WorldOrigin::PutFurtherOn(WorldOrigin::kRebaseFrom - z + 1);
      const int64_t before = WorldOrigin::shifts();
      moving.push_back(BotRun::Frame());
      if (WorldOrigin::shifts() != before + 1) state.SkipWithError("the world did not move back");
    }
  }
  state.counters["moving_p50_us"] = median(moving);
  state.counters["ordinary_p50_us"] = median(ordinary);
  state.counters["moving_over_ordinary"] = median(moving) / median(ordinary);
  state.counters["objects"] = static_cast<double>(rr::Engine::liveObjects());
  state.counters["live_share"] = static_cast<double>(BotRun::live) / BotRun::frames;
}
BENCHMARK(BM_FrameThatMovesTheWorldBack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
