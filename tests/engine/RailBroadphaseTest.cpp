// The world's broadphase against Bullet's stock one, fed the same moves: the pair list must come
// out the same after every step, pair for pair and in the same order, since the contacts and the
// solver's results follow that order. The scene is a run in miniature: resting obstacles in three
// lanes, thin train faces driving toward a cluster of travelling volumes that overlap each other
// (as the runner's triggers do), pooled obstacles jumping ahead, some left still long enough to
// rest, and colliders made and removed as the run goes.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/engine/RailBroadphase.h"

namespace rr::test {
namespace {

struct Thing {
  bool travels = false;
  btVector3 centre{0, 0, 0};
  btVector3 half{1, 1, 1};
  btBroadphaseProxy* stock = nullptr;
  btBroadphaseProxy* ours = nullptr;
};

bool travels(const btBroadphaseProxy* p) { return static_cast<const Thing*>(p->m_clientObject)->travels; }

// As in the world: two resting things never pair.
class RestingApart final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    return travels(a) || travels(b);
  }
};

void configure(btDbvtBroadphase& b, RestingApart& filter) {
  b.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  b.setVelocityPrediction(0.25f);
  b.m_fupdates = 0;
}

class Twins {
 public:
  Twins() : ours_(&travels) {
    configure(stock_, filter_);
    configure(ours_, filter_);
  }
  ~Twins() {
    while (!things_.empty()) remove(things_.size() - 1);
  }

  Thing& add(bool travelling, const btVector3& centre, const btVector3& half) {
    things_.push_back(std::make_unique<Thing>());
    Thing& t = *things_.back();
    t.travels = travelling;
    t.centre = centre;
    t.half = half;
    t.stock = stock_.createProxy(centre - half, centre + half, 0, &t, 1, -1, nullptr);
    t.ours = ours_.createProxy(centre - half, centre + half, 0, &t, 1, -1, nullptr);
    return t;
  }

  void remove(size_t i) {
    stock_.destroyProxy(things_[i]->stock, nullptr);
    ours_.destroyProxy(things_[i]->ours, nullptr);
    things_.erase(things_.begin() + static_cast<long>(i));
  }

  void move(Thing& t, const btVector3& centre) {
    t.centre = centre;
    stock_.setAabb(t.stock, centre - t.half, centre + t.half, nullptr);
    ours_.setAabb(t.ours, centre - t.half, centre + t.half, nullptr);
  }

  void step() {
    stock_.calculateOverlappingPairs(nullptr);
    ours_.calculateOverlappingPairs(nullptr);
  }

  // The pairs by the things they join, in list order.
  static std::vector<std::pair<int, int>> pairs(btDbvtBroadphase& b) {
    std::vector<std::pair<int, int>> out;
    const btBroadphasePairArray& list = b.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < list.size(); ++i) out.emplace_back(list[i].m_pProxy0->getUid(), list[i].m_pProxy1->getUid());
    return out;
  }
  std::vector<std::pair<int, int>> stockPairs() { return pairs(stock_); }
  std::vector<std::pair<int, int>> ourPairs() { return pairs(ours_); }
  int travelling() const { return ours_.travellingCount(); }

  std::vector<std::unique_ptr<Thing>> things_;

 private:
  RestingApart filter_;
  btDbvtBroadphase stock_;
  RailBroadphase ours_;
};

TEST(RailBroadphase, KeepsTheStockPairListThroughARun) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  auto lane = [&] { return -2.5f + 2.5f * static_cast<float>(rng() % 3); };
  Twins w;
  // The runner's cluster: a body, its small triggers, and a long volume ahead swallowing many.
  float runnerZ = 0, runnerX = 0;
  const btVector3 offsets[] = {{0, 1, 0}, {0, 1.8f, 0}, {0, 1, 0.5f}, {0, 1, 20}, {0, 0.5f, -1}};
  const btVector3 sizes[] = {{0.4f, 1, 0.4f}, {0.3f, 0.3f, 0.3f}, {0.6f, 1.2f, 0.6f}, {4, 2, 20}, {3, 1, 3}};
  std::vector<Thing*> cluster;
  for (int i = 0; i < 5; ++i) cluster.push_back(&w.add(true, offsets[i], sizes[i]));
  // Trains: thin faces (front, sides, roof) of cars that drive toward the runner.
  struct Car {
    Thing* faces[3];
    float z;
    float x;
  };
  std::vector<Car> cars;
  for (int i = 0; i < 12; ++i) {
    Car c{{}, 30.0f + 25.0f * static_cast<float>(i), lane()};
    c.faces[0] = &w.add(false, {c.x, 0.5f, c.z - 4}, {1.2f, 1, 0.15f});
    c.faces[1] = &w.add(false, {c.x - 1.1f, 0.5f, c.z}, {0.15f, 1, 3.8f});
    c.faces[2] = &w.add(false, {c.x, 1.45f, c.z}, {1.2f, 0.15f, 4});
    cars.push_back(c);
  }
  // Resting obstacles and coins along the track.
  for (int i = 0; i < 250; ++i)
    w.add(false, {lane(), unit(rng) * 2, unit(rng) * 300}, {0.2f + unit(rng), 0.2f + unit(rng), 0.2f + unit(rng) * 2});

  int compared = 0, longest = 0;
  for (int step = 0; step < 1500; ++step) {
    // The runner runs, changes lane now and then, and its cluster goes with it.
    runnerZ += 0.3f;
    if (step % 90 == 45) runnerX = lane();
    // The last of them keeps still for a few steps at a time, long enough to rest in the fixed tree.
    for (size_t i = 0; i < cluster.size(); ++i)
      if (i + 1 < cluster.size() || step % 8 == 0) w.move(*cluster[i], btVector3(runnerX, 0, runnerZ) + offsets[i]);
    // The cars drive once the runner is near, stand otherwise, and go ahead again once passed.
    for (Car& c : cars) {
      if (c.z < runnerZ - 10) c.z += 300;
      else if (c.z - runnerZ < 50 && step % 7 != 3) c.z -= 0.167f;
      else continue;
      w.move(*c.faces[0], {c.x, 0.5f, c.z - 4});
      w.move(*c.faces[1], {c.x - 1.1f, 0.5f, c.z});
      w.move(*c.faces[2], {c.x, 1.45f, c.z});
    }
    // Pooled obstacles: a few jump ahead of the runner, a few nudge, one comes and one goes.
    for (int k = 0; k < 3; ++k) {
      const size_t i = 5 + 36 + rng() % (w.things_.size() - 41);
      Thing& t = *w.things_[i];
      if (t.centre.z() < runnerZ) w.move(t, {lane(), t.centre.y(), runnerZ + 40 + unit(rng) * 100});
      else w.move(t, t.centre + btVector3(0, 0, unit(rng) * 0.1f));
    }
    if (step % 25 == 0) {
      w.remove(5 + 36 + rng() % (w.things_.size() - 41));
      w.add(false, {lane(), 0.5f, runnerZ + 20 + unit(rng) * 30}, {0.5f, 0.5f, 0.5f});
    }
    w.step();
    const auto stock = w.stockPairs();
    ASSERT_EQ(stock, w.ourPairs()) << "after step " << step;
    compared += !stock.empty();
    longest = std::max(longest, static_cast<int>(stock.size()));
  }
  EXPECT_EQ(w.travelling(), 5);
  // The run must have made real pair lists, long enough for the clean-up to look at part of them.
  EXPECT_GT(compared, 1400);
  EXPECT_GT(longest, 40);
}

}  // namespace
}  // namespace rr::test
