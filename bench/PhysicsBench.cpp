// One frame of a busy run's physics: the runner's capsule on the ground, moved forward by the game
// and jumping now and then; about 400 static obstacle colliders in pools of 20 that leap 300 units
// ahead once passed; 200 coin triggers in rows that do the same; optionally the proximity volume,
// a kinematic trigger box travelling with the runner that sees everything come and go.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/CapsuleCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SphereCollider.h"

namespace {

using namespace rr;

class Listener : public Component {
 public:
  long events = 0;
  void OnCollisionEnter(const Collision&) override { ++events; }
  void OnCollisionStay(const Collision&) override { ++events; }
  void OnTriggerEnter(Collider&) override { ++events; }
  void OnTriggerExit(Collider&) override { ++events; }
};

struct Run {
  GameObject* runner = nullptr;
  std::vector<GameObject*> pools;     // obstacle groups, 40 apart
  std::vector<GameObject*> coinRows;  // coin rows, 30 apart
  std::vector<GameObject*> ground;    // base track pieces, 80 long
  int frame = 0;
};

Run Build(bool proximityVolume) {
  Run run;
  for (int i = 0; i < 10; ++i) {
    GameObject& piece = GameObject::Create("piece" + std::to_string(i));
    piece.setTag("ground");
    piece.transform().setPosition(Vec3(0, -0.665f, i * 80.0f));
    piece.AddComponent<BoxCollider>().setSize(Vec3(10, 1, 80));
    run.ground.push_back(&piece);
  }
  // 20 pools of 20: train sides and roofs in the side lanes, barriers above the middle one.
  for (int p = 0; p < 20; ++p) {
    GameObject& pool = GameObject::Create("pool" + std::to_string(p));
    pool.transform().setPosition(Vec3(0, 0, 20 + p * 40.0f));
    for (int c = 0; c < 20; ++c) {
      GameObject& part = GameObject::Create("part", &pool);
      const float x = (c % 2 ? 2.5f : -2.5f);
      part.setTag(c % 5 == 0 ? "die" : c % 5 == 1 ? "headship" : "ship");
      part.transform().setLocalPosition(Vec3(x, 1.6f + (c % 3) * 0.2f, (c / 2) * 2.0f));
      part.AddComponent<BoxCollider>().setSize(Vec3(2.3f, 3.2f, 1.8f));
    }
    run.pools.push_back(&pool);
  }
  // 10 rows of 20 coins in the middle lane.
  for (int r = 0; r < 10; ++r) {
    GameObject& row = GameObject::Create("coins" + std::to_string(r));
    row.transform().setPosition(Vec3(0, 0.8f, 10 + r * 30.0f));
    for (int c = 0; c < 20; ++c) {
      GameObject& coin = GameObject::Create("coin", &row);
      coin.setTag("coin");
      coin.transform().setLocalPosition(Vec3(0, 0, c * 1.5f));
      auto& sphere = coin.AddComponent<SphereCollider>();
      sphere.setRadius(0.3f);
      sphere.setIsTrigger(true);
    }
    run.coinRows.push_back(&row);
  }
  GameObject& runner = GameObject::Create("runner");
  runner.setTag("Player");
  runner.transform().setPosition(Vec3(0, 0.8f, 0));
  runner.AddComponent<CapsuleCollider>().SetShape(Vec3(0, -0.08f, 0), 0.46f, 1.77f);
  auto& rb = runner.AddComponent<Rigidbody>();
  rb.setFreezeRotation(true);
  runner.AddComponent<Listener>();
  if (proximityVolume) {
    GameObject& volume = GameObject::Create("goodCPU", &runner);
    volume.transform().setLocalPosition(Vec3(0, 0, 10));
    auto& box = volume.AddComponent<BoxCollider>();
    box.setSize(Vec3(9, 8, 40));
    box.setIsTrigger(true);
    volume.AddComponent<Rigidbody>().setIsKinematic(true);
    volume.AddComponent<Listener>();
  }
  run.runner = &runner;
  return run;
}

// What the game does in a frame: the runner moves forward at 16 units a second and jumps every
// one and a half seconds; whatever fell behind leaps ahead.
void Advance(Run& run) {
  Transform& t = run.runner->transform();
  const Vec3 p = t.position() + Vec3(0, 0, 16.0f / 60);
  t.setPosition(p);
  if (++run.frame % 90 == 0) run.runner->GetComponent<Rigidbody>()->setVelocity(Vec3(0, 6, 0));
  for (GameObject* pool : run.pools)
    if (pool->transform().position().z < p.z - 30) pool->transform().setPosition(pool->transform().position() + Vec3(0, 0, 800));
  for (GameObject* row : run.coinRows)
    if (row->transform().position().z < p.z - 35) row->transform().setPosition(row->transform().position() + Vec3(0, 0, 300));
  for (GameObject* piece : run.ground)
    if (piece->transform().position().z < p.z - 80) piece->transform().setPosition(piece->transform().position() + Vec3(0, 0, 800));
}

void PhysicsFrame(benchmark::State& state) {
  Engine::Shutdown();
  Run run = Build(state.range(0) != 0);
  for (int i = 0; i < 240; ++i) {  // warm: everything has moved at least once
    Advance(run);
    Engine::Frame(1.0 / 60);
  }
  long pairs = 0;
  for (auto _ : state) {
    Advance(run);
    Engine::Frame(1.0 / 60);
    pairs += PhysicsWorld::touchingPairs();
  }
  state.counters["colliders"] = PhysicsWorld::colliderCount();
  state.counters["touching"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
  state.counters["runner_z"] = run.runner->transform().position().z;
  Engine::Shutdown();
}

BENCHMARK(PhysicsFrame)->Arg(0)->Arg(1)->ArgName("volume")->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
