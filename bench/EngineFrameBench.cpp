// One engine frame of a busy run: 600 colliders (pattern parents of static boxes moved ahead in
// batches, 200 coin triggers), one dynamic capsule running forward on the ground and 150 routines.
// Reports the median and 99th percentile of CPU time per frame.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Time.h"

namespace {

using namespace rr;

double cpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e6 + ts.tv_nsec * 1e-3;
}

// Runs forward at full pace, carrying the ground along as the track's pieces would be laid.
class Runner : public Component {
 public:
  GameObject* ground = nullptr;
  void Update() override {
    transform().Translate(Vec3(0, 0, 16 * Time::deltaTime()), Space::World);
    ground->transform().setPosition(Vec3(0, -0.5f, transform().position().z));
  }
};

class Ticker : public Component {
 public:
  void Start() override { StartRoutine(Tick()); }
  int ticks = 0;

 private:
  Routine Tick() {
    const double wait = Random::Range(0.0f, 0.5f);
    for (;;) {
      co_await Wait(wait);
      ++ticks;
    }
  }
};

// Moves one pattern (a parent of 20 static boxes) ahead of the runner every few frames, as the
// track places its pools.
class Placer : public Component {
 public:
  std::vector<GameObject*> patterns;
  GameObject* runner = nullptr;
  void Update() override {
    if (++frame_ % 6 != 0) return;
    GameObject* p = patterns[next_++ % patterns.size()];
    p->transform().setPosition(Vec3(0, 0, runner->transform().position().z + 96));
  }

 private:
  int frame_ = 0;
  size_t next_ = 0;
};

void buildBusyScene() {
  Random::Seed(5);
  GameObject& ground = GameObject::Create("ground");
  ground.AddComponent<BoxCollider>().setSize(Vec3(10, 1, 400));
  ground.transform().setPosition(Vec3(0, -0.5f, 0));

  GameObject& runner = GameObject::Create("runner");
  runner.transform().setPosition(Vec3(0, 0.8f, 0));
  auto& body = runner.AddComponent<Rigidbody>();
  body.setFreezeRotation(true);
  runner.AddComponent<CapsuleCollider>().SetShape(Vec3(0), 0.35f, 1.9f);
  runner.AddComponent<Runner>().ground = &ground;

  Placer& placer = GameObject::Create("placer").AddComponent<Placer>();
  placer.runner = &runner;
  for (int p = 0; p < 20; ++p) {
    GameObject& pattern = GameObject::Create("pattern" + std::to_string(p));
    pattern.transform().setPosition(Vec3(0, 0, -1000.0f - p * 50));
    for (int i = 0; i < 20; ++i) {
      GameObject& part = GameObject::Create("part", &pattern);
      part.transform().setLocalPosition(Vec3((i % 3 - 1) * 2.5f, 1.6f, (i / 3) * 8.0f));
      part.AddComponent<BoxCollider>().setSize(Vec3(2.3f, 3.2f, 7.6f));
    }
    placer.patterns.push_back(&pattern);
  }
  for (int c = 0; c < 200; ++c) {
    GameObject& coin = GameObject::Create("coin");
    coin.transform().setPosition(Vec3((c % 3 - 1) * 2.5f, 0.8f, c * 2.0f));
    auto& sphere = coin.AddComponent<SphereCollider>();
    sphere.setRadius(0.5f);
    sphere.setIsTrigger(true);
  }
  for (int r = 0; r < 150; ++r) GameObject::Create("ticker").AddComponent<Ticker>();
}

void BM_EngineFrame(benchmark::State& state) {
  Engine::Shutdown();
  buildBusyScene();
  Engine::RunFrames(120);  // warm: pools filled, pairs known
  std::vector<double> samples;
  samples.reserve(1 << 20);
  for (auto _ : state) {
    const double t0 = cpuMicros();
    Engine::Frame(Time::kFixedFrame);
    samples.push_back(cpuMicros() - t0);
  }
  std::sort(samples.begin(), samples.end());
  state.counters["p50_us"] = samples[samples.size() / 2];
  state.counters["p99_us"] = samples[static_cast<size_t>(samples.size() * 0.99)];
  Engine::Shutdown();
}
BENCHMARK(BM_EngineFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
