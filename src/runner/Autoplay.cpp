#include "runner/Autoplay.h"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/PointerGestures.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/UiSystem.h"
#include "runner/Playermuving.h"
#include "track/Makesupway.h"
#include "track/Manageritem.h"

namespace game {

Autoplay* Autoplay::instance = nullptr;
bool Autoplay::enabled_ = false;

namespace {

constexpr float kLaneX[3] = {-2.5f, 0, 2.5f};
constexpr float kFeetBelow = 0.965f;  // from the runner's reference point to the soles of its capsule
constexpr float kLowRay = 0.35f;      // just above the ground: what must be jumped
constexpr float kMidRay = 1.5f;       // chest height: what must be rolled under
constexpr float kLookAhead = 85;
constexpr float kSame = 1.3f;         // hits this close at both heights are one solid face
constexpr float kSafe = 60;           // a lane clear this far needs no change
constexpr float kJumpNear = 1.6f, kJumpFar = 4.6f;
constexpr float kRollNear = 1.2f, kRollFar = 5.2f;
constexpr float kRollSeconds = 0.6f;
// An oncoming train closes at its speed and the runner's together: its distance counts for less.
constexpr float kOncoming = 0.55f;
constexpr float kRoofLevel = 3.2f;    // the top of a train car
constexpr float kGroundTop = -0.165f;
constexpr float kBehind = 3.5f;       // the other lanes are looked down from this far back
constexpr int kGestureFrames = 6;  // a swipe is a few pointer events long
constexpr int kFlowFrames = 30;

bool passable(std::string_view tag) {
  return tag == "upcamera" || tag == "taungang" || tag == "headship" || tag == "mai" || tag == "wall";
}

struct Hit {
  float d;
  bool ramp;
};

bool oncoming(const rr::GameObject& face) {
  const rr::GameObject* body = face.parent();
  return body && body->name() == "tauchetdi";
}

// Up to three solid faces down a line, nearest first.
int castLine(const rr::Vec3& from, float reach, Hit (&out)[3]) {
  int n = 0;
  rr::Vec3 o = from;
  float travelled = 0;
  while (n < 3 && travelled < reach) {
    rr::RaycastHit hit;
    if (!rr::PhysicsWorld::Raycast(o, {0, 0, 1}, reach - travelled, hit)) break;
    const rr::GameObject& face = hit.collider->gameObject();
    const std::string_view tag = face.tag();
    const float d = travelled + hit.distance;
    out[n++] = {oncoming(face) ? d * kOncoming : d, tag == "upcamera"};
    if (passable(tag)) break;  // up onto the train: its roof is the way on
    const float step = hit.distance + 0.8f;
    travelled += step;
    o.z += step;
  }
  return n;
}

}  // namespace

Autoplay::~Autoplay() {
  if (instance == this) instance = nullptr;
}

void Autoplay::Enable(bool on) { enabled_ = on; }
bool Autoplay::enabled() { return enabled_; }

void Autoplay::AddIfEnabled() {
  if (enabled_) rr::GameObject::Create("Autoplay").AddComponent<Autoplay>();
}

void Autoplay::Awake() { instance = this; }

void Autoplay::Update() {
  const bool live = Playermuving::isplay && Playermuving::player;
  if (live) {
    if (!wasLive_ && currentRun == 0) ++runs;
    currentRun += rr::Time::deltaTime();
    drive();
  } else {
    betweenRuns();
  }
  wasLive_ = live;
}

// ---------------------------------------------------------------------------------------------
// Between runs: the buttons a player presses to play again

void Autoplay::betweenRuns() {
  Playermuving* runner = Playermuving::player;
  if (wasLive_ && runner && runner->animationPlayer && runner->animationPlayer->GetBool("die")) noteRunEnd();
  if (--flowTimer_ > 0) return;
  flowTimer_ = kFlowFrames;
  for (const char* button : {"btntapcontinue", "btnclosebox", "btnopenbox", "Playagainshowhide", "btnplay"}) {
    const rr::GameObject* shown = rr::GameObject::Find(button);
    if (shown && shown->activeInHierarchy() && rr::ui::PressByName(button)) return;
  }
}

void Autoplay::noteRunEnd() {
  ++deaths;
  if (currentRun > longestRun) longestRun = currentRun;
  const Playermuving* runner = Playermuving::player;
  rr::Log::Info("autoplay: run " + std::to_string(runs) + " ended after " + std::to_string(currentRun) +
                " s at z " + std::to_string(runner ? runner->transform().position().z : 0.0f));
  currentRun = 0;
}

// ---------------------------------------------------------------------------------------------
// During a run

void Autoplay::drive() {
  Playermuving& runner = *Playermuving::player;
  const rr::Vec3 p = runner.transform().position();
  const rr::Vec3 v = runner.rb ? runner.rb->velocity() : rr::Vec3(0);
  const bool flying = Manageritem::baycoin || Manageritem::baylongcoin;
  // The runner stands either on the ground or on the roofs: up at roof height (on a roof, off a
  // ramp) the roofs are the level to read the lanes at.
  const float feet = p.y - kFeetBelow;
  const float base = !flying && feet > kRoofLevel - 0.3f ? kRoofLevel : kGroundTop;
  readTrack(p, base);
  countCoins(base, p.z, flying);

  rollHold_ -= rr::Time::deltaTime();
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  int current = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(p.x - kLaneX[i]) < std::fabs(p.x - kLaneX[current])) current = i;
  const Lane& here = lanes_[current];

  // Never on a ramp: gravity is off there, and a jump would carry the runner far past the roofs.
  if (!flying && std::fabs(v.y) < 0.5f) {
    if (here.jump < here.wall && here.jump >= kJumpNear && here.jump <= kJumpFar && runner.alowjupm) return swipe(0);
    // One roll per barrier: a second would end the first's short stance early.
    if (here.roll < here.wall && here.roll >= kRollNear && here.roll <= kRollFar && rollHold_ <= 0) {
      rollHold_ = kRollSeconds;
      return swipe(1);
    }
  }
  const bool settled = std::fabs(v.x) < 0.5f && std::fabs(p.x - kLaneX[current]) < 0.15f;
  if (!settled) return;
  const int target = chooseLane(current);
  if (target > current) swipe(3);
  else if (target < current) swipe(2);
}

void Autoplay::swipe(int dir) {
  static constexpr rr::SwipeDir kDirs[4] = {rr::SwipeDir::Up, rr::SwipeDir::Down, rr::SwipeDir::Left,
                                            rr::SwipeDir::Right};
  rr::PointerGestures::QueueSwipe(kDirs[dir]);
  cooldown_ = kGestureFrames;
}

void Autoplay::readTrack(const rr::Vec3& at, float base) {
  int current = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(at.x - kLaneX[i]) < std::fabs(at.x - kLaneX[current])) current = i;
  for (int i = 0; i < 3; ++i) {
    // The runner's own lane is looked down from just in front of it; the others from behind it,
    // so that a train already alongside is seen by its front.
    readLane(lanes_[i], kLaneX[i], base, at.z, i == current ? 0.6f : -kBehind);
    lanes_[i].sideClear = std::abs(i - current) == 1 && sideClear(at, base, kLaneX[i] > at.x ? 1.0f : -1.0f);
  }
}

// Straight across from the runner toward the next lane, at a few points along its way.
bool Autoplay::sideClear(const rr::Vec3& at, float base, float dir) {
  for (const float dz : {-1.2f, 0.0f, 1.5f, 3.0f})
    for (const float h : {kLowRay, kMidRay}) {
      rr::RaycastHit hit;
      if (rr::PhysicsWorld::Raycast({at.x + dir * 0.55f, base + h, at.z + dz}, {dir, 0, 0}, 2.3f, hit)) return false;
    }
  return true;
}

void Autoplay::readLane(Lane& lane, float x, float base, float z, float from) {
  lane = Lane{};
  Hit low[3], mid[3];
  const int nl = castLine({x, base + kLowRay, z + from}, kLookAhead, low);
  const int nm = castLine({x, base + kMidRay, z + from}, kLookAhead, mid);
  for (int i = 0; i < nl; ++i) low[i].d += from;
  for (int j = 0; j < nm; ++j) mid[j].d += from;
  for (int i = 0; i < nl; ++i) {
    if (low[i].ramp) {
      lane.ramp = std::fmin(lane.ramp, low[i].d);
      break;
    }
    bool face = false;
    for (int j = 0; j < nm; ++j) face = face || (!mid[j].ramp && std::fabs(mid[j].d - low[i].d) < kSame);
    if (face) lane.wall = std::fmin(lane.wall, low[i].d);
    else lane.jump = std::fmin(lane.jump, low[i].d);
  }
  // Up on the roofs a lane goes on only as far as there is a roof under it.
  if (base >= kRoofLevel - 0.1f) {
    for (float d = 1; d <= 31; d += 2) {
      rr::RaycastHit hit;
      // An oncoming train's roof slides away under the runner: no ground to count on.
      const bool roof = rr::PhysicsWorld::Raycast({x, base + 0.5f, z + d}, {0, -1, 0}, 1.2f, hit) &&
                        !oncoming(hit.collider->gameObject());
      if (!roof) {
        lane.wall = std::fmin(lane.wall, d + 4);
        break;
      }
    }
  }
  for (int j = 0; j < nm; ++j) {
    if (mid[j].ramp || mid[j].d > lane.ramp) break;
    bool face = false;
    for (int i = 0; i < nl; ++i) face = face || std::fabs(mid[j].d - low[i].d) < kSame;
    if (!face) lane.roll = std::fmin(lane.roll, mid[j].d);
  }
}

void Autoplay::countCoins(float base, float z, bool flying) {
  const Makesupway* track = Makesupway::makemap;
  if (!track) return;
  for (const auto& ref : track->ManagerAllcoin) {
    const rr::GameObject* c = ref.get();
    if (!c) continue;
    const rr::Vec3 q = c->transform().position();
    if (q.z < z + 3 || q.z > z + 30) continue;
    const bool reachable = flying ? q.y > 12 : (q.y > base && q.y < base + 2.2f);
    if (!reachable) continue;
    for (int i = 0; i < 3; ++i)
      if (std::fabs(q.x - kLaneX[i]) < 0.5f) ++lanes_[i].coins;
  }
}

// A lane of the three is good when it stays clear for long; a move is made only through lanes
// that are clear beside the runner, and for coins only when both lanes are safe.
int Autoplay::chooseLane(int current) const {
  auto reachable = [&](int to) {
    const int step = to > current ? 1 : -1;
    // The next lane must be clear beside the runner; a lane further on is reached from there.
    const int next = current + step;
    if (!lanes_[next].sideClear || lanes_[next].wall < 2) return false;
    // Arriving just in front of a barrier leaves no time to clear it.
    if (lanes_[next].jump < 8 || lanes_[next].roll < 8) return false;
    return next == to || lanes_[next].wall > 10;
  };
  auto clearFor = [&](int i) { return std::fmin(std::fmin(lanes_[i].wall, kLookAhead), lanes_[i].ramp < 1e8f ? kLookAhead : 1e9f); };
  const float here = clearFor(current);
  if (here >= kSafe) {
    int best = current;
    for (int i = 0; i < 3; ++i)
      if (std::abs(i - current) == 1 && clearFor(i) >= kSafe && lanes_[i].coins > lanes_[best].coins + 1 && reachable(i))
        best = i;
    return best;
  }
  int best = current;
  for (int i = 0; i < 3; ++i)
    if (i != current && clearFor(i) > clearFor(best) + 2 && reachable(i)) best = i;
  return best;
}

}  // namespace game
