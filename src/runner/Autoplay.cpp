#include "runner/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/PointerGestures.h"
#include "platform/engine/Time.h"
#include "runner/Playermuving.h"
#include "track/Makesupway.h"
#include "track/Manageritem.h"
#include "track/ObstacleKind.h"
#include "track/Patterntable.h"
#include "track/ObstacleFace.h"
#include "track/Shipmuving.h"
#include "track/WorldOrigin.h"
#include "ui/DefaultButton.h"

namespace game {

Autoplay* Autoplay::instance = nullptr;
bool Autoplay::enabled_ = false;
bool Autoplay::acting_ = true;
bool Autoplay::menusLeft_ = false;

namespace {

constexpr float kFeetBelow = 0.965f;  // from the runner's reference point to the soles of its capsule
constexpr float kLowRay = 0.35f;      // just above the ground: what must be jumped
constexpr float kMidRay = 1.5f;       // chest height: what must be rolled under
constexpr float kLookAhead = 85;
constexpr float kSame = 1.3f;         // hits this close at both heights are one solid face
constexpr float kRollSeconds = 0.52f;
// An oncoming train closes at its speed and the runner's together: its distance counts for less.
constexpr float kOncoming = 0.55f;
constexpr float kRoofLevel = 3.2f;    // the top of a train car
constexpr float kGroundTop = -0.165f;
constexpr float kWellAbove = 1.5f;    // feet this far above the roofs: not running on them
constexpr float kFallGravity = 40;   // how fast a fall gains speed, units per second per second
constexpr float kFalling = 1.0f;      // coming down faster than this is a fall
constexpr float kJumpTop = 3.0f;      // feet at the top of a plain jump are lower than this
constexpr float kBehind = 3.5f;       // the other lanes are looked down from this far back
constexpr int kGestureFrames = 6;  // a swipe is a few pointer events long
constexpr float kCarHalf = 3.8f;      // half a train car's length
constexpr float kSlopeLength = 6.0f;  // the ramp car's slope, from its front
constexpr float kOncomingMargin = 0.6f;  // the runner's own half length, and a little more
constexpr float kOpening = 300;       // the opening stretch has trains of its own, not the patterns
constexpr int kChangeCells = 6;       // forward run of a lane change, the swipe's own frames included
constexpr int kLeaveCells = 2;        // ... still in the lane it leaves this many cells on
constexpr int kEnterCells = 1;        // ... and in the way of the next lane's from this cell on
constexpr int kUrgent = 30;           // a lane closing this soon is left as soon as another will do
constexpr int kSpacing = 10;          // a barrier this soon after another in the lane cannot be cleared too
constexpr int kFallCells = 7;         // from a roof to the ground
constexpr int kLeapCells = 9;         // a jump from a roof stays above the roofs for this far

// What a cell of a lane holds.
enum : unsigned char {
  kBlock = 1,      // solid at ground level: only passed on a roof or in another lane
  kJump = 2,       // a low barrier
  kRoll = 4,       // a high barrier
  kRamp = 8,       // the slope up onto the roofs
  kRoof = 16,      // a roof to run on
  kRoofBlock = 32, // solid at roof level too
};
constexpr int kFlowFrames = 30;

bool passable(std::string_view tag) {
  const ObstacleFace* face = ObstacleFaceOf(tag);
  return face && face->runOn;
}

struct Hit {
  float d;
  bool ramp;
  bool oncoming;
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
    const bool towards = oncoming(face);
    out[n++] = {towards ? d * kOncoming : d, tag == "upcamera", towards};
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

void Autoplay::Enable(bool on, bool acting) {
  enabled_ = on;
  acting_ = acting;
}
bool Autoplay::enabled() { return enabled_; }
void Autoplay::LeaveMenus(bool leave) { menusLeft_ = leave; }

void Autoplay::AddIfEnabled() {
  if (enabled_) rr::GameObject::Create("Autoplay").AddComponent<Autoplay>().setEnabled(acting_);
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
  if (menusLeft_ || --flowTimer_ > 0) return;
  flowTimer_ = kFlowFrames;
  DefaultButton::PressShownInInputPhase();
}

void Autoplay::noteRunEnd() {
  ++deaths;
  if (currentRun > longestRun) longestRun = currentRun;
  const Playermuving* runner = Playermuving::player;
  rr::Log::Info("autoplay: run " + std::to_string(runs) + " ended after " + std::to_string(currentRun) +
                " s at z " +
                std::to_string(runner ? WorldOrigin::offsetZ() + runner->transform().position().z : 0.0));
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
  bool onTop = feet > kRoofLevel - 0.3f;
  int current = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(p.x - kLaneX[i]) < std::fabs(p.x - kLaneX[current])) current = i;

  rollHold_ -= rr::Time::deltaTime();
  if (cooldown_ > 0) {
    --cooldown_;
    return leaveUnread(p, !flying && onTop);
  }
  // A jump or a roll in the middle of a lane change would stop it dead, and so would another
  // lane change: every move waits for a settled runner. In flight the only move is the one for
  // the landing. Until a move may go, the track ahead is not worth reading.
  const bool settled = std::fabs(v.x) < 0.5f && std::fabs(p.x - kLaneX[current]) < 0.15f;
  const bool comingDown = feet > kRoofLevel + kWellAbove && v.y < -kFalling;
  if (!settled || (flying && !comingDown)) return leaveUnread(p, !flying && onTop);
  mapTrack(p, !flying && onTop);
  plan();
  // Coming down from far above (a flight just ended), the runner lands on a roof only if there is
  // one beneath it; else it is the ground ahead that matters.
  if (onTop && feet > kRoofLevel + kWellAbove && !(cells_[current][kRunnerCell] & (kRoof | kRamp))) onTop = false;
  const float base = !flying && onTop ? kRoofLevel : kGroundTop;

  // Coming down from a flight (the jetpack's flag stays up until the landing): over to the lane
  // that is best to land in.
  if (comingDown) {
    const int target = landingLane(current, feet, -v.y);
    if (target > current) swipe(3);
    else if (target < current) swipe(2);
    return;
  }
  const Lane& here = lanes_[current];
  const unsigned char at = cells_[current][kRunnerCell] | cells_[current][kRunnerCell + 1];
  const int level = onTop || (at & (kRoof | kRamp)) ? 1 : 0;

  // At the edge of a roof, over the gap when that gets further than dropping down.
  if (onTop && runner.alowjupm && std::fabs(v.y) < 0.5f) {
    int edge = kRunnerCell + 1;
    while (edge < kRunnerCell + 3 && (cells_[current][edge] & (kRoof | kRamp))) ++edge;
    if (edge < kRunnerCell + 3 && !(cells_[current][edge] & (kRoof | kRamp))) {
      const int gap = roofAcross(current, edge);
      const unsigned char f = cells_[current][edge];
      const int drop = f & (kBlock | kRoofBlock) ? edge - 1 : reach_[0][current][edge];
      if (gap > 0 && reach_[1][current][gap] > drop) return swipe(0);
    }
  }
  // Never on a ramp: gravity is off there, and a jump would carry the runner far past the roofs.
  if (level == 0) {
    // The barriers by time to reach them: a jump carries over for about half a second, a roll
    // holds the runner low for half a second.
    const float speed = std::fmax(Playermuving::speedmuving, 1.0f);
    const float jump = std::fmin(here.jump < here.wall ? here.jump : 1e9f, static_cast<float>(nearest(current, kJump)));
    const float roll = std::fmin(here.roll < here.wall ? here.roll : 1e9f, static_cast<float>(nearest(current, kRoll)));
    // On sneakers the runner bounces off whatever it lands on; it may jump again all the same.
    const bool grounded = std::fabs(v.y) < 0.5f || Manageritem::giay;
    if (jump / speed >= 0.08f && jump / speed <= 0.3f && runner.alowjupm && grounded && jump < roll)
      return swipe(0);
    // One roll per barrier: a second would end the first's short stance early. A roll in the air
    // brings the runner down at once, so only once past what it was jumping; but from higher than
    // a jump goes it would slow a fall, and end before the landing.
    if (roll / speed >= 0.05f && roll / speed <= 0.3f && rollHold_ <= 0 && roll < jump && feet < kJumpTop) {
      rollHold_ = kRollSeconds;
      return swipe(1);
    }
  }
  // The coins count only between lanes that both run clear to the end of the map.
  if (forward(level, current, kRunnerCell, true) >= kCells) countCoins(base, p.z, false);
  const int target = chooseLane(current, level, onTop);
  if (target > current) swipe(3);
  else if (target < current) swipe(2);
}

// The cell the runner comes down at from `drop` above, falling at `fall` and gaining speed.
int Autoplay::landingCell(float drop, float fall) const {
  const float seconds = (std::sqrt(fall * fall + 2 * kFallGravity * std::fmax(drop, 0.0f)) - fall) / kFallGravity;
  const float perSecond = Playermuving::speedmuving * rr::Time::timeScale();
  return std::min(kCells - 1, kRunnerCell + static_cast<int>(std::lround(seconds * perSecond)));
}

// Of this lane and those beside it, the one that gets furthest from where the runner comes down:
// onto a roof where there is one beneath, else the ground, as long as nothing stands there.
int Autoplay::landingLane(int current, float feet, float fall) const {
  const int onRoof = landingCell(feet - kRoofLevel, fall);
  const int onGround = landingCell(feet - kGroundTop, fall);
  int best = current, bestReach = -1;
  for (const int lane : {current, current - 1, current + 1}) {
    if (lane < 0 || lane > 2) continue;
    int r = 0;
    const unsigned char roof = cells_[lane][onRoof];
    if ((roof & kRoof) && !(roof & kRoofBlock)) {
      r = reach_[1][lane][onRoof];
    } else {
      bool clear = true;
      for (int c = std::max(0, onGround - 1); c <= std::min(kCells - 1, onGround + 1); ++c)
        clear = clear && !(cells_[lane][c] & (kBlock | kJump | kRoll));
      r = clear ? reach_[0][lane][onGround] : onGround - 1;
    }
    if (r > bestReach) {
      best = lane;
      bestReach = r;
    }
  }
  return best;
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
  }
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
    if (face && low[i].d < lane.wall) {
      lane.wall = low[i].d;
      lane.oncoming = low[i].oncoming;
    }
    else lane.jump = std::fmin(lane.jump, low[i].d);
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

// ---------------------------------------------------------------------------------------------
// The plan

void Autoplay::mark(int lane, float z0, float z1, unsigned char flags) {
  const int a = std::max(0, static_cast<int>(std::floor(z0 - origin_)));
  const int b = std::min(kCells - 1, static_cast<int>(std::floor(z1 - origin_)));
  for (int c = a; c <= b; ++c) cells_[lane][c] |= flags;
}

// A pattern's obstacle this near the map is one it reads.
bool Autoplay::nearMap(float z, float origin) { return !(z < origin - 10 || z > origin + kCells + 50); }

bool Autoplay::readsByRays(float z, bool high, bool laidOut) { return !high && (!laidOut || z < kOpening); }

bool Autoplay::laidOutNear(float origin) {
  const Makesupway* track = Makesupway::makemap;
  if (!track) return false;
  for (int n = 1; n <= kPatternCount; ++n) {
    const Makesupway::ObjectList* pool = const_cast<Makesupway*>(track)->pool(n);
    if (!pool) continue;
    for (const auto& ref : *pool) {
      const rr::GameObject* o = ref.get();
      if (o && o->activeInHierarchy() && nearMap(o->transform().position().z, origin)) return true;
    }
  }
  return false;
}

// The rays that read the lanes pick up whatever the game moved so far this frame (see
// PhysicsWorld::SyncMoved). A frame that leaves the map unread picks the moves up at the same point
// all the same, so the world sorts them as on a frame that reads it, and runs replay as before.
void Autoplay::leaveUnread(const rr::Vec3& at, bool high) {
  if (high) return;
  if (readsByRays(at.z, high, at.z < kOpening || laidOutNear(at.z - kRunnerCell))) rr::PhysicsWorld::SyncMoved();
}

// What lies ahead, from the obstacles the track has laid out and from what the rays saw.
void Autoplay::mapTrack(const rr::Vec3& at, bool high) {
  origin_ = at.z - kRunnerCell;
  for (auto& lane : cells_) lane.fill(0);
  for (auto& gap : poles_) gap.fill(0);
  const float speed = std::fmax(Playermuving::speedmuving, 1.0f);
  bool laidOut = false;  // the patterns' obstacles are about: they are the whole story
  if (const Makesupway* track = Makesupway::makemap) {
    for (int n = 1; n <= kPatternCount; ++n) {
      const Makesupway::ObjectList* pool = const_cast<Makesupway*>(track)->pool(n);
      if (!pool) continue;
      for (const auto& ref : *pool) {
        const rr::GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        const rr::Vec3 q = o->transform().position();
        if (!nearMap(q.z, origin_)) continue;
        const std::string& name = o->name();
        laidOut = true;
        const int lane = static_cast<int>(std::lround(q.x / 2.5f)) + 1;
        const bool inLane = lane >= 0 && lane < 3 && std::fabs(q.x - kLaneX[std::clamp(lane, 0, 2)]) < 0.3f;
        const ObstacleKind* kind = ObstacleKindNamed(name);
        if (!kind) continue;
        const unsigned char roofs = kind->blocksRoofs ? kRoofBlock : 0;
        switch (kind->passage) {
          case Passage::Train:
            if (inLane) mark(lane, q.z - kCarHalf, q.z + kCarHalf, kBlock | kRoof);
            break;
          case Passage::Oncoming:
            if (inLane) markOncoming(lane, *o, at.z, speed);
            break;
          case Passage::Ramp:
            if (inLane) {
              mark(lane, q.z - kCarHalf, q.z + kCarHalf, kBlock);
              mark(lane, q.z - kCarHalf, q.z - kCarHalf + kSlopeLength - 0.5f, kRamp);
              mark(lane, q.z - kCarHalf + kSlopeLength - 0.5f, q.z + kCarHalf, kRoof);
            }
            break;
          case Passage::Jump:
            if (inLane) mark(lane, q.z - 0.2f, q.z + 0.2f, kJump | roofs);
            break;
          case Passage::Roll:
            if (inLane) mark(lane, q.z - 0.2f, q.z + 0.2f, kRoll | roofs);
            break;
          case Passage::Pier:
            mark(kind->pierLane, q.z - 1.1f, q.z + 1.2f, kBlock | roofs);
            break;
          case Passage::Between: {
            const int gap = q.x < 0 ? 0 : 1;
            const int a = std::max(0, static_cast<int>(std::floor(q.z - 0.6f - origin_)));
            const int b = std::min(kCells - 1, static_cast<int>(std::floor(q.z + 0.6f - origin_)));
            for (int c = a; c <= b; ++c) poles_[gap][c] = 1;
            break;
          }
          case Passage::Over:
            break;
        }
      }
    }
  }
  // Rays down the lanes at ground level, for what the patterns did not lay out: the trains of the
  // opening stretch, or anything else when no pattern is about. Up on the roofs, and once the
  // patterns take over, the rays would add nothing but their cost.
  for (Lane& lane : lanes_) lane = Lane{};
  if (readsByRays(at.z, high, laidOut)) {
    readTrack(at, kGroundTop);
    for (int i = 0; i < 3; ++i) {
      const Lane& l = lanes_[i];
      if (l.wall < kLookAhead && !(laidOut && l.oncoming)) mark(i, at.z + l.wall, at.z + l.wall + 2 * kCarHalf, kBlock);
      if (l.ramp < kLookAhead) {
        mark(i, at.z + l.ramp, at.z + l.ramp + 2 * kCarHalf, kBlock);
        mark(i, at.z + l.ramp, at.z + l.ramp + kSlopeLength - 0.5f, kRamp);
        mark(i, at.z + l.ramp + kSlopeLength - 0.5f, at.z + l.ramp + 2 * kCarHalf, kRoof);
      }
      if (l.jump < kLookAhead && l.jump < l.wall) mark(i, at.z + l.jump, at.z + l.jump + 0.3f, kJump);
      if (l.roll < kLookAhead && l.roll < l.wall) mark(i, at.z + l.roll, at.z + l.roll + 0.3f, kRoll);
    }
  }
  // A barrier right after another cannot be cleared in turn: the runner is still in the air from
  // the first jump, or the first roll would end the second's low stance. Only a jump out of a
  // roll clears the second.
  for (auto& lane : cells_) {
    int jumped = -100, rolled = -100;
    for (int c = 0; c < kCells; ++c) {
      const bool jump = lane[c] & kJump, roll = lane[c] & kRoll;
      if (!jump && !roll) continue;
      const int since = roll ? std::min(c - jumped, c - rolled) : c - jumped;
      if (since > 1 && since < kSpacing) lane[c] |= kBlock;
      (roll ? rolled : jumped) = c;
    }
  }
}

// Where an oncoming train's body stands when the runner reaches each cell, by the train's own
// rules: it drives toward the runner while the runner is near its home, and is put back home
// whenever it strays too far, so a train already on its way comes at the runner sooner, and one
// put back home may come a second time.
void Autoplay::markOncoming(int lane, const rr::GameObject& train, float runnerZ, float speed) {
  const Shipmuving* drive = train.GetComponent<Shipmuving>();
  const rr::GameObject* body = drive ? drive->con.get() : nullptr;
  if (!body) return;
  const float home = train.transform().position().z;
  const float driven0 = home - body->transform().position().z;  // how far it has come already
  const bool drives = Playermuving::speedmuving > Shipmuving::kMinRunnerSpeed;
  const float wake = std::fmax(0.0f, (home - Shipmuving::kWakeAhead - runnerZ) / speed);
  const float sleep = std::fmax(0.0f, (home + Shipmuving::kSleepBehind - runnerZ) / speed);
  for (int c = 0; c < kCells; ++c) {
    const float z = origin_ + static_cast<float>(c) + 0.5f;
    const float t = std::fmax(0.0f, (z - runnerZ) / speed);
    float driven = driven0 + (drives ? Shipmuving::kDrive * (std::clamp(t, wake, sleep) - wake) : 0.0f);
    if (driven > Shipmuving::kLeash) driven = std::fmod(driven - Shipmuving::kLeash, Shipmuving::kLeash);
    if (std::fabs(z - (home - driven)) < kCarHalf + kOncomingMargin) cells_[lane][c] |= kBlock;
  }
}

// The cells from the runner on to the first one holding `flags` in a lane, as a distance.
int Autoplay::nearest(int lane, unsigned char flags) const {
  for (int c = kRunnerCell; c < kCells; ++c)
    if (cells_[lane][c] & flags) return c - kRunnerCell;
  return 1 << 20;
}

// Running on in the lane from cell c to c + 1: how far that gets.
// With `straight`, how far without leaving the lane.
int Autoplay::forward(int level, int lane, int c, bool straight) const {
  const auto& on = straight ? straight_ : reach_;
  const int n = c + 1;
  if (n >= kCells) return kCells;
  const unsigned char f = cells_[lane][n];
  if (f & kRamp) return on[1][lane][n];
  if (level == 1) {
    if (f & kRoofBlock) return c;
    if (f & kRoof) return on[1][lane][n];
  }
  // On the ground, or dropping off the end of the roofs; or from the edge of a roof, a jump over
  // the gap onto the next.
  const int gap = level == 1 ? roofAcross(lane, n) : -1;
  const int leap = gap > 0 ? on[1][lane][gap] : -1;
  if ((f & kBlock) || (level == 1 && !landing(lane, n))) return std::max(c, leap);
  return std::max(static_cast<int>(on[0][lane][n]), leap);
}

// Dropping off a roof at cell n: nothing in the way while the runner falls, where it could
// neither jump nor roll.
bool Autoplay::landing(int lane, int n) const {
  for (int m = n; m < std::min(n + kFallCells, kCells); ++m)
    if (cells_[lane][m] & (kBlock | kJump | kRoll)) return false;
  return true;
}

// The first cell of the next roof that a jump from a roof's edge just before cell n reaches, or -1.
int Autoplay::roofAcross(int lane, int n) const {
  for (int m = n; m < std::min(n + kLeapCells, kCells); ++m) {
    const unsigned char f = cells_[lane][m];
    if (f & kRoofBlock) return -1;
    if (f & (kRoof | kRamp)) return m;
  }
  return -1;
}

// A lane change from cell c toward `dir`: how far that gets, or -1 where it would meet a side.
int Autoplay::across(int level, int lane, int c, int dir, bool onTop, int* clear) const {
  const int to = lane + dir;
  if (to < 0 || to > 2) return -1;
  if (level == 1 && !onTop) return -1;  // on the slope the roofs beside are still above the runner
  const int gap = dir > 0 ? lane : to;
  const int end = std::min(c + kChangeCells, kCells - 1);
  bool roof = level == 1;
  for (int j = std::max(0, c - 1); j <= end; ++j) {
    if (poles_[gap][j]) return -1;
    if (j <= c + kLeaveCells && (cells_[lane][j] & (level == 1 ? kRoofBlock : kBlock | kRamp))) return -1;
    if (j < c + kEnterCells) continue;
    const unsigned char f = cells_[to][j];
    if (level == 1) {
      if (f & (kRoofBlock | kRamp)) return -1;
      if (!(f & kRoof)) roof = false;  // off the edge: the runner drops down into that lane
    }
    if (!roof && (f & (kBlock | kRamp | kJump | kRoll))) return -1;
  }
  if (level == 1 && !roof && !landing(to, end)) return -1;
  if (clear) *clear = straight_[roof ? 1 : 0][to][end];
  return reach_[roof ? 1 : 0][to][end];
}

void Autoplay::plan() {
  for (int c = kCells - 1; c >= 0; --c)
    for (int level = 0; level < 2; ++level)
      for (int lane = 0; lane < 3; ++lane) {
        const unsigned char f = cells_[lane][c];
        // Nobody stands inside a train, and off the roofs there is only the ground: such cells
        // are never planned from.
        if (level == 0 ? (f & kBlock) && !(f & kRamp) : !(f & (kRoof | kRamp))) {
          reach_[level][lane][c] = level == 0 ? static_cast<short>(c) : reach_[0][lane][c];
          straight_[level][lane][c] = level == 0 ? static_cast<short>(c) : straight_[0][lane][c];
          continue;
        }
        int best = forward(level, lane, c);
        if (c >= kRunnerCell && best < kCells)
          for (const int dir : {-1, 1}) best = std::max(best, across(level, lane, c, dir, true));
        reach_[level][lane][c] = static_cast<short>(best);
        straight_[level][lane][c] = static_cast<short>(forward(level, lane, c, true));
      }
}

// The lane that gets furthest. Of moves that get as far, one that leaves a lane about to close
// goes now rather than at the last moment; a move for coins only when both lanes get all the way.
int Autoplay::chooseLane(int current, int level, bool onTop) const {
  const int stay = forward(level, current, kRunnerCell);
  const int ahead = forward(level, current, kRunnerCell, true);
  int best = current, bestReach = stay, bestClear = ahead;
  for (const int dir : {-1, 1}) {
    int clear = 0;
    const int r = across(level, current, kRunnerCell, dir, onTop, &clear);
    const bool further = r > bestReach;
    const bool sooner = r == bestReach && ahead < kUrgent && clear > bestClear + 4;
    const bool coins = r >= kCells && bestReach >= kCells && clear >= kCells && ahead >= kCells &&
                       lanes_[current + dir].coins > lanes_[best].coins + 1;
    if (further || sooner || coins) {
      best = current + dir;
      bestReach = r;
      bestClear = clear;
    }
  }
  return best;
}

}  // namespace game
