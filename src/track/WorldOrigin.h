#pragma once
// The world's origin follows the runner. A float z has 2^-10 of a unit to spare below 16 384 and
// 1/32 at 500 000, where a session of nine hours of play-again takes the runner: past that point
// the runner's step, the camera's easing and every contact would be rounded that coarsely. So once
// the runner is 16 384 units out, the whole world (runner, camera rig, guard, track, pools, coins,
// trails, ghost, physics bodies) moves 8 192 units back in one step between two frames, and the
// holders of a z of their own move theirs with it. Both figures are powers of two: every z from
// 8 192 to 32 768 moves exactly, so nothing within 8 000 units of the runner shifts by a hair
// relative to anything else, and the runner always plays at a z below 16 384, as a run's first
// quarter hour does (runs shorter than that never move the world at all).
//
// What reports a world position (the state dump, the log) adds offsetZ(): the z of local 0 in the
// frame of the run's start, exact in a double.
#include <cstdint>

namespace game {

class WorldOrigin {
 public:
  static constexpr float kRebaseFrom = 16384;  // the runner's z from which the world moves back
  static constexpr float kShift = 8192;        // how far it moves back each time

  // Runs the check at the start of every frame from now on (the program's systems call it once).
  static void Install();
  // A fresh scene starts at the origin.
  static void Reset();
  // The check itself: moves the world back when the runner is far enough out.
  static void Check();
  // Moves the world back by `by` now; world z stays as it was (offsetZ() grows by `by`).
  static void ShiftBack(float by);
  // Lays the whole world `by` further along z, as if the run had come that much further: world z
  // grows by `by` and the offset stays. For tests and measurements that need a run far out.
  static void PutFurtherOn(float by);

  // How far the world has moved back since the scene started: world z = offsetZ() + local z.
  static double offsetZ() { return offset_; }
  static int64_t shifts() { return shifts_; }
  // How far the world's content has been moved along z since the scene started, every move
  // counted (a move back is negative): what a z taken earlier must add to name the same place.
  static double movedZ() { return moved_; }

  // Off: the world stays put however far the runner goes (for measurements and tests).
  static void SetEnabled(bool on) { enabled_ = on; }
  static bool enabled() { return enabled_; }

 private:
  static void moveAll(float by);

  static double offset_;
  static double moved_;
  static int64_t shifts_;
  static bool enabled_;
};

// A z taken now that keeps naming the same place of the track after the world moves back, for
// routines that lay coins and items over several frames. Converts from a float at the call.
class HeldZ {
 public:
  HeldZ(float z) : z_(z), moved_(WorldOrigin::movedZ()) {}
  // The z in today's frame; unchanged while the world has not moved.
  float now() const {
    const double moved = WorldOrigin::movedZ() - moved_;
    return moved == 0 ? z_ : static_cast<float>(static_cast<double>(z_) + moved);
  }

 private:
  float z_;
  double moved_;
};

}  // namespace game
