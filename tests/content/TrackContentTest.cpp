// The track's content as a player meets it: every obstacle pattern the chooser can draw leaves a
// way through, and every tag the runner reacts to is carried by some face or volume.
//
// The way through is found on the real templates' colliders: a runner with the game's numbers
// (capsule 0.46 wide and 1.77 tall, 1.0 while rolling; forward 16, sideways 15, jump 15 up under
// gravity 40, a roll of 0.5 s) runs forward in steps, changing lane, jumping, rolling, climbing the
// ramp cars and running over the roofs. Touching a deadly or a tripping face ends that path;
// roofs, ramps and the ground may be stood on. Oncoming trains drive at the runner as they do in
// the game: from 50 units away, at 10 units a second, back home after 45.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/TrackParts.h"
#include "content/TrackTemplates.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Prefab.h"
#include "track/TrackFixture.h"

namespace game::test {
namespace {

using rr::Vec3;

// ---------------------------------------------------------------------------------------------
// The runner's numbers.
constexpr float kRadius = 0.46f;
constexpr float kStandHeight = 1.77f;
constexpr float kRollHeight = 1.0f;
constexpr float kForward = 16;
constexpr float kSideways = 15;
constexpr float kJumpSpeed = 15;
constexpr float kGravity = 40;
constexpr float kRollLength = 0.5f * kForward;
constexpr float kStep = 0.25f;
constexpr float kDt = kStep / kForward;
constexpr float kStepUp = 0.35f;
constexpr float kLanes[3] = {-2.5f, 0, 2.5f};

bool Walkable(const std::string& tag) {
  return tag == "headship" || tag == "upcamera" || tag == "taungang" || tag == "wall" || tag == "mai";
}

struct Box {
  rr::Mat4 toLocal;
  Vec3 center, half;
  bool walkable;
  std::optional<float> home;  // an oncoming train's body, driving from its home z
  std::string tag;
  float zMin = 0, zMax = 0;  // reach along the track, driving included
};

// Signed distance from a point to a box in the box's own space.
float Distance(const Box& b, const Vec3& world, float dz) {
  const Vec3 local = Vec3(b.toLocal * rr::Vec4(world - Vec3(0, 0, dz), 1)) - b.center;
  const Vec3 q = glm::abs(local) - b.half;
  return glm::length(glm::max(q, Vec3(0))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
}

class Course {
 public:
  explicit Course(std::vector<Box> boxes) : boxes_(std::move(boxes)) {
    for (Box& b : boxes_) {
      const rr::Mat4 toWorld = glm::inverse(b.toLocal);
      b.zMin = 1e9f, b.zMax = -1e9f;
      for (int i = 0; i < 8; ++i) {
        const Vec3 corner = b.center + Vec3(i & 1 ? b.half.x : -b.half.x, i & 2 ? b.half.y : -b.half.y, i & 4 ? b.half.z : -b.half.z);
        const float z = (toWorld * rr::Vec4(corner, 1)).z;
        b.zMin = std::min(b.zMin, z), b.zMax = std::max(b.zMax, z);
      }
      if (b.home) b.zMin -= 45;
    }
  }

  // How far back an oncoming train has driven when the runner is at z.
  static float DriveBack(const Box& b, float runnerZ) {
    if (!b.home) return 0;
    const float h = *b.home;
    if (runnerZ <= h - 50) return 0;
    const float back = (runnerZ - (h - 50)) * 10 / kForward;
    return back > 45 ? 0 : back;
  }

  // Whether the runner at (x, z) with its feet at f meets something it must not.
  bool Hit(float x, float z, float f, bool rolling) const {
    if (f < content::kGroundTop - 1e-3f) return true;
    const float height = rolling ? kRollHeight : kStandHeight;
    for (const Box& b : boxes_) {
      if (z < b.zMin - 1 || z > b.zMax + 1) continue;
      const float dz = -DriveBack(b, z);
      float d = 1e9f;
      for (float y = f + kRadius; y <= f + height - kRadius + 1e-4f; y += 0.1f) d = std::min(d, Distance(b, {x, y, z}, dz));
      d = std::min(d, Distance(b, {x, f + height - kRadius, z}, dz));
      if (b.walkable ? d < kRadius - 0.03f : d < kRadius + 0.01f) {
        lastHit_ = b.tag;
        return true;
      }
    }
    return false;
  }

  // The feet's resting height below `from`, or none when the runner does not fit at `from`.
  std::optional<float> Drop(float x, float z, float from, bool rolling) const {
    if (Hit(x, z, from, rolling)) return std::nullopt;
    // Coarse steps down, then fine ones over the last.
    float f = from;
    while (f > content::kGroundTop) {
      const float next = std::max(f - 0.1f, content::kGroundTop);
      if (Hit(x, z, next, rolling)) {
        while (!Hit(x, z, f - 0.02f, rolling)) f -= 0.02f;
        return f;
      }
      f = next;
    }
    return content::kGroundTop;
  }

  struct Runner {
    float x, z, f, vy = 0;
    bool grounded = true;
    float rollLeft = 0;
    float targetX;
  };
  enum class Move { Run, Left, Right, Jump, Roll };

  // Runs one move to its end (settled on something, in a lane); none if the runner is hit.
  std::optional<Runner> Play(Runner r, Move move) const {
    switch (move) {
      case Move::Left: r.targetX = r.x - 2.5f; break;
      case Move::Right: r.targetX = r.x + 2.5f; break;
      case Move::Jump: r.vy = kJumpSpeed, r.grounded = false; break;
      case Move::Roll: r.rollLeft = kRollLength; break;
      case Move::Run: break;
    }
    if (r.targetX < -2.6f || r.targetX > 2.6f) return std::nullopt;
    for (int steps = 0; steps < 400; ++steps) {
      if (!Advance(r)) return std::nullopt;
      if (r.grounded && r.rollLeft <= 0 && r.x == r.targetX) return r;
    }
    return std::nullopt;
  }

  bool Advance(Runner& r) const {
    r.z += kStep;
    const float dx = kSideways * kDt;
    r.x = std::abs(r.targetX - r.x) <= dx ? r.targetX : r.x + (r.targetX > r.x ? dx : -dx);
    const bool rolling = r.rollLeft > 0;
    r.rollLeft -= kStep;
    if (r.grounded) {
      // Walk on: up a slope if there is one, under whatever is low overhead.
      for (float start = r.f + kStepUp; start >= r.f - 0.05f; start -= 0.05f) {
        if (const auto rest = Drop(r.x, r.z, start, rolling)) {
          if (*rest < r.f - 0.05f) r.grounded = false, r.vy = 0;  // off the edge: falling
          else r.f = *rest;
          return true;
        }
      }
      return false;
    }
    r.vy -= kGravity * kDt;
    const float next = r.f + r.vy * kDt;
    if (r.vy <= 0) {
      const auto rest = Drop(r.x, r.z, r.f, rolling);
      if (!rest) return false;
      if (next <= *rest) {
        r.f = *rest, r.vy = 0, r.grounded = true;
        return true;
      }
    } else if (Hit(r.x, r.z, next, rolling)) {
      return false;
    }
    r.f = next;
    return true;
  }

  // Whether a runner starting in `lane` at `fromZ` on the ground gets past `toZ`.
  bool WayThrough(int lane, float fromZ, float toZ, float* furthest) const {
    std::set<std::tuple<int, int, int>> seen;
    std::vector<Runner> open{{kLanes[lane], fromZ, content::kGroundTop, 0, true, 0, kLanes[lane]}};
    *furthest = fromZ;
    while (!open.empty()) {
      const Runner r = open.back();
      open.pop_back();
      *furthest = std::max(*furthest, r.z);
      if (r.z >= toZ) return true;
      for (Move m : {Move::Run, Move::Left, Move::Right, Move::Jump, Move::Roll}) {
        const auto next = Play(r, m);
        if (!next) continue;
        const auto key = std::make_tuple(static_cast<int>(std::lround(next->z / kStep)), static_cast<int>(std::lround(next->x)),
                                         static_cast<int>(std::lround(next->f * 10)));
        if (seen.insert(key).second) open.push_back(*next);
      }
    }
    return false;
  }

  const std::string& lastHit() const { return lastHit_; }

 private:
  std::vector<Box> boxes_;
  mutable std::string lastHit_;
};

// Every solid box under `root`, as the physics world has it.
void CollectBoxes(rr::GameObject& root, std::vector<Box>& out, std::optional<float> home = std::nullopt) {
  if (root.name() == "tauchetdi" && root.parent()) home = root.parent()->transform().position().z;
  for (rr::Component* c : root.components()) {
    auto* box = dynamic_cast<rr::BoxCollider*>(c);
    if (!box || box->isTrigger()) continue;
    out.push_back({glm::inverse(root.transform().localToWorld()), box->center(), box->size() * 0.5f,
                   Walkable(root.tag()), home, root.tag()});
  }
  for (rr::Transform* child : root.transform().children()) CollectBoxes(child->gameObject(), out, home);
}

class TrackContent : public TrackFixture {};

TEST_F(TrackContent, EveryPatternTheChooserDrawsLeavesAWayThrough) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  for (int r = 0; r < 15; ++r) {
    const int n = Makesupway::poolForDraw(r);
    const auto& pool = *m.pool(n);
    ASSERT_FALSE(pool.empty()) << "pattern " << n;
    std::vector<Box> boxes;
    for (const auto& o : pool) CollectBoxes(*o, boxes);
    ASSERT_FALSE(boxes.empty());
    const Course course(std::move(boxes));
    const float start = Z(pool.front()) - 8;
    for (int lane = 0; lane < 3; ++lane) {
      float furthest = 0;
      EXPECT_TRUE(course.WayThrough(lane, start - 6, start + 84, &furthest))
          << "pattern " << n << " from lane " << lane << ": stuck " << furthest - start << " into it (last hit \""
          << course.lastHit() << "\")";
    }
  }
}

TEST_F(TrackContent, TheTutorialStretchLeavesAWayThroughForTheFourMoves) {
  Makesupway& m = BuildTrack(/*tutorial=*/true);
  std::vector<Box> boxes;
  CollectBoxes(*m.MapHowToPlay, boxes);
  const Course course(std::move(boxes));
  float furthest = 0;
  EXPECT_TRUE(course.WayThrough(1, 0, 80, &furthest)) << "stuck at " << furthest;
  // And it asks for them: running straight on in the middle meets the first train.
  Course::Runner r{0, 0, content::kGroundTop, 0, true, 0, 0};
  bool hit = false;
  for (int i = 0; i < 120 && !hit; ++i) hit = !course.Advance(r);
  EXPECT_TRUE(hit);
  EXPECT_EQ(course.lastHit(), "die");
}

TEST_F(TrackContent, TheCheckerFindsNoWayWhereThereIsNone) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  // A row of trains across all three lanes is closed; with one lane open it is not.
  std::vector<Box> closed, open;
  for (float x : kLanes) {
    rr::GameObject& car = rr::Instantiate(m.makeemtyshipdie1, Vec3(x, 1.6f, 20), rr::Quat(1, 0, 0, 0));
    CollectBoxes(car, closed);
    if (x != 0) CollectBoxes(car, open);
  }
  float furthest = 0;
  EXPECT_FALSE(Course(closed).WayThrough(1, 0, 40, &furthest));
  EXPECT_TRUE(Course(open).WayThrough(0, 0, 40, &furthest));
  // Pattern 4 is crossed over the roofs: without its ramp cars there is no way.
  std::vector<Box> noRamps;
  for (const auto& o : m.mapemty4)
    if (o->name() != "makeemtyship") CollectBoxes(*o, noRamps);
  const float start = Z(m.mapemty4.front()) - 8;
  EXPECT_FALSE(Course(noRamps).WayThrough(1, start - 6, start + 84, &furthest));
}

TEST_F(TrackContent, EveryTagTheRunnerReactsToIsCarriedSomewhere) {
  Makesupway& m = BuildTrack();
  RunStartUp();
  for (const rr::Prefab* p : {&m.makeitemcoin, &m.makeitemhutcoin, &m.makeitembay, &m.makeitembaylong, &m.makeitemnhay,
                              &m.makeitemx2coin, &m.makeitemvan, &m.makeitembox, &m.makeitemkey})
    rr::Instantiate(*p, Vec3(0, 0.5f, 5000), rr::Quat(1, 0, 0, 0));
  std::set<std::string> solid, trigger;
  for (rr::GameObject* o : rr::GameObject::All())
    for (rr::Component* c : o->components())
      if (auto* col = dynamic_cast<rr::Collider*>(c)) (col->isTrigger() ? trigger : solid).insert(o->tag());
  for (const char* tag : {"wall", "mai", "die", "ship", "shipnotdie", "thanhchan", "cau", "headship", "upcamera", "taungang"})
    EXPECT_TRUE(solid.count(tag)) << "no solid face tagged \"" << tag << "\"";
  for (const char* tag : {"backmap", "down", "coin", "iteamgiay", "x2coin", "namcham", "bay", "hopqua", "key", "baycao", "van",
                          "dowleft"})
    EXPECT_TRUE(trigger.count(tag)) << "no volume tagged \"" << tag << "\"";

  // The names other parts of the game look for.
  EXPECT_EQ(m.Map4->name(), "map4");
  EXPECT_EQ(m.MapHowToPlay->name(), "maphd");
  for (const auto& piece : {m.Map1, m.Map2, m.Map5, m.Map6hamcho, m.map2[0]}) EXPECT_EQ(piece->name(), "mainmap");
  rr::GameObject& oncoming = rr::Instantiate(m.makeemtyshipdiemuving, Vec3(0, 1.6f, 6000), rr::Quat(1, 0, 0, 0));
  EXPECT_NE(oncoming.FindChild("tauchetdi"), nullptr);
  EXPECT_NE(rr::Instantiate(m.powerpoles, Vec3(0), rr::Quat(1, 0, 0, 0)).FindChild("cd"), nullptr);
  EXPECT_NE(rr::Instantiate(m.makeitemcoin, Vec3(0), rr::Quat(1, 0, 0, 0)).FindChild("Coincon"), nullptr);
  EXPECT_NE(rr::Instantiate(m.makeitemkey, Vec3(0), rr::Quat(1, 0, 0, 0)).FindChild("conitem"), nullptr);
}

}  // namespace
}  // namespace game::test
