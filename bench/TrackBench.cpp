// The game scene's track with a runner going at full pace: what one frame costs with every pool,
// piece and coin of the track live, and what is alive after ten minutes of running.
//
// The runner here is carried above the train roofs at 16 units a second (nothing collects or clears
// the coins: that is the pickups' part), so the figures are the track's own: its per-frame step, the
// pieces laid every 80 units, a pattern placed one object a frame, its coins and items, and the
// physics of every collider the track keeps in the world.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "content/GameScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "runner/Playermuving.h"
#include "track/Makesupway.h"

namespace {

double cpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e6 + ts.tv_nsec * 1e-3;
}

struct TrackScene {
  std::unique_ptr<rr::SqliteStore> store = rr::SqliteStore::OpenInMemory();
  TrackScene() {
    rr::Engine::Shutdown();
    rr::KeyValueStore::SetCurrent(store.get());
    store->SetInt("hd", 1);
    content::BuildGameScene();
    rr::Engine::RunSeconds(6);  // the pools are built and the first groups placed
  }
  ~TrackScene() {
    rr::Engine::Shutdown();
    rr::KeyValueStore::SetCurrent(nullptr);
  }
  // One frame of running: the runner 16 units a second further, high above the obstacles.
  static void Frame() {
    rr::Transform& t = game::Playermuving::player->transform();
    const rr::Vec3 p = t.position();
    t.setPosition({0, 12, p.z + 16 * static_cast<float>(rr::Time::kFixedFrame)});
    rr::Engine::RunFrames(1);
  }
};

size_t LiveCoins() {
  size_t n = 0;
  for (const auto& c : game::Makesupway::makemap->ManagerAllcoin) n += c ? 1 : 0;
  return n;
}

void BM_TrackFrameAtFullPace(benchmark::State& state) {
  TrackScene scene;
  for (int i = 0; i < 600; ++i) TrackScene::Frame();  // warm: every pool placed at least once
  std::vector<double> frames;
  for (auto _ : state) {
    const double t0 = cpuMicros();
    TrackScene::Frame();
    frames.push_back(cpuMicros() - t0);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["p50_us"] = frames[frames.size() / 2];
  state.counters["p99_us"] = frames[frames.size() * 99 / 100];
  state.counters["objects"] = static_cast<double>(rr::Engine::liveObjects());
}
BENCHMARK(BM_TrackFrameAtFullPace)->Iterations(3600)->Unit(benchmark::kMicrosecond);

void BM_TrackTenMinutes(benchmark::State& state) {
  for (auto _ : state) {
    TrackScene scene;
    const size_t start = rr::Engine::liveObjects();
    std::vector<double> frames;
    frames.reserve(36000);
    for (int i = 0; i < 36000; ++i) {
      const double t0 = cpuMicros();
      TrackScene::Frame();
      frames.push_back(cpuMicros() - t0);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["objects_at_start"] = static_cast<double>(start);
    state.counters["objects_after_10min"] = static_cast<double>(rr::Engine::liveObjects());
    state.counters["coins_alive"] = static_cast<double>(LiveCoins());
    state.counters["runner_z"] = game::Playermuving::player->transform().position().z;
    state.counters["p50_us"] = frames[frames.size() / 2];
    state.counters["p99_us"] = frames[frames.size() * 99 / 100];
  }
}
BENCHMARK(BM_TrackTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
