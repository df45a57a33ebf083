#include "track/Chekdestroi.h"

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "runner/Playermuving.h"
#include "track/Manageritem.h"

namespace game {

namespace {
constexpr float kPullAhead = 7;    // the magnet reaches this far ahead of the runner
constexpr float kPullRadius = 9;
constexpr float kLongFlightGrowth = 1.3f;
}  // namespace

void Chekdestroi::Awake() {
  if (rr::Transform* child = transform().Find("Coincon")) coin = &child->gameObject();
  StartRoutine(beginSpin());
}

rr::Routine Chekdestroi::beginSpin() {
  co_await rr::Wait(rr::Random::Range(0.0f, 1.0f));
  rotaychidcoi = true;
}

void Chekdestroi::Update() {
  if (!Playermuving::player || !gameObject().CompareTag("coin")) return;
  if (endsTrail()) return;
  pull();
  if (rotaychidcoi)
    if (rr::GameObject* spin = coin.get()) spin->transform().Rotate({0, 150 * rr::Time::deltaTime(), 0}, rr::Space::World);
}

// Passing the last coins of a trail untouched ends the flight just as taking them does.
bool Chekdestroi::endsTrail() {
  Playermuving& runner = *Playermuving::player;
  const std::string& name = gameObject().name();
  if (name != "coinendtem2" && name != "coinend") return false;
  if (transform().position().z < runner.transform().position().z) {
    if (name == "coinendtem2") runner.StartRoutine(runner.exitdelaydestroiitemlong());
    else runner.StartRoutine(runner.exitdelaydestroiitem());
    rr::Destroy(&gameObject());
    return true;
  }
  return false;
}

void Chekdestroi::pull() {
  if (!Manageritem::hutcoin) return;
  // A trail's end coins stay put: they mark where a flight ends, and the flight's own wall finds
  // the runner.
  const std::string& name = gameObject().name();
  if (name == "coinendtem2" || name == "coinend") return;
  const rr::Transform& runner = Playermuving::player->transform();
  rr::Transform& t = transform();
  if (t.position().z > runner.position().z + kPullAhead) return;
  if (glm::distance(t.position(), runner.position()) >= kPullRadius) return;
  // Under the long flight the coins have to catch a runner going twice as fast.
  speed = Manageritem::baylongcoin ? speed * kLongFlightGrowth : 10;
  const float step = speed * rr::Time::deltaTime();
  // Each axis reads both positions afresh: an earlier move may have changed the answer.
  if (t.position().z < runner.position().z) t.Translate({0, 0, 2 * step}, rr::Space::World);
  if (t.position().z > runner.position().z) t.Translate({0, 0, -2 * step}, rr::Space::World);
  if (t.position().x < runner.position().x) t.Translate({step, 0, 0}, rr::Space::World);
  if (t.position().x > runner.position().x) t.Translate({-step, 0, 0}, rr::Space::World);
  if (t.position().y < runner.position().y) t.Translate({0, step, 0}, rr::Space::World);
  if (t.position().y > runner.position().y) t.Translate({0, -step, 0}, rr::Space::World);
}

}  // namespace game
