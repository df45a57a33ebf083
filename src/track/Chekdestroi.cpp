#include "track/Chekdestroi.h"

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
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
constexpr float kSpinRate = 150;   // degrees a second about the vertical
// The camera follows a few units behind the runner: a coin this far behind it is out of sight
// for good, and its spin would show to nobody.
constexpr float kUnseenBehind = 30;

// The turn every spinning coin makes this frame; the frame's step is the same for all of them.
const rr::Quat& spinTurn(float step) {
  static float madeFor = 0;
  static rr::Quat turn{1, 0, 0, 0};
  if (step != madeFor) {
    madeFor = step;
    turn = rr::QuatFromEuler({0, kSpinRate * step, 0});
  }
  return turn;
}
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
  if (rotaychidcoi) spin();
}

void Chekdestroi::spin() {
  rr::GameObject* look = coin.get();
  const float step = rr::Time::deltaTime();
  // A paused game holds the coins still.
  if (!look || kSpinRate * step == 0) return;
  if (transform().position().z < Playermuving::player->transform().position().z - kUnseenBehind) return;
  // The coin stands upright and its look only ever turns about the vertical, so the turn about its
  // own axis is the turn about the world's, without going through the world rotation and back.
  rr::Transform& t = look->transform();
  t.setLocalRotation(t.localRotation() * spinTurn(step));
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
