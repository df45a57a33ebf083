#pragma once
// The kinds of obstacle the patterns lay, described once: the code the pattern sheets write, the
// template the track copies (its copies are named so), and how a runner gets past it. The pattern
// reader, the track generator and the bot read these rows; the faces each template wears, and
// what touching them does, are in track/ObstacleFace.h.
#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// The obstacle kinds by their codes in the pattern sheets.
enum class Obstacle : uint8_t {
  D,    // stationary train
  DM,   // oncoming (moving) train
  S,    // ramp car
  b,    // low barrier: jump it
  B,    // high barrier: roll under it
  BB,   // full barrier: change lane
  Br,   // bridge
  BrL,  // bridge with a pier in the left lane
  BrR,  // bridge with a pier in the right lane
  P,    // power pole between two lanes
};
inline constexpr int kObstacleKinds = 10;

// How the runner passes an obstacle in its lane.
enum class Passage : uint8_t {
  Train,     // a car to run along on the roof, or to leave the lane for
  Oncoming,  // a car coming down the lane: leave it
  Ramp,      // a car whose slope leads up onto the roofs
  Jump,      // a barrier low enough to jump
  Roll,      // a barrier high enough to roll under
  Over,      // a span above the lanes: nothing to do
  Pier,      // a bridge's pier blocks one lane, on the ground and on the roofs
  Between,   // stands between two lanes: a lane change must not cross it
};

struct ObstacleKind {
  Obstacle code;
  std::string_view sheetCode;     // as the pattern sheets write it
  std::string_view templateName;  // the track's template
  Passage passage;
  bool blocksRoofs;  // solid at roof height too: no way over it on the trains
  int pierLane;      // for a pier: the lane it stands in (0 left … 2 right)
};

// clang-format off
inline constexpr std::array<ObstacleKind, kObstacleKinds> kObstacles{{
  {Obstacle::D,   "D",   "makeemtyshipdie",       Passage::Train,    false, -1},
  {Obstacle::DM,  "DM",  "makeemtyshipdiemuving", Passage::Oncoming, false, -1},
  {Obstacle::S,   "S",   "makeemtyship",          Passage::Ramp,     false, -1},
  {Obstacle::b,   "b",   "makeembars_smore",      Passage::Jump,     false, -1},
  {Obstacle::B,   "B",   "makeembars_big",        Passage::Roll,     false, -1},
  {Obstacle::BB,  "BB",  "makeembars_biger",      Passage::Roll,     true,  -1},
  {Obstacle::Br,  "Br",  "makeembridge",          Passage::Over,     false, -1},
  {Obstacle::BrL, "BrL", "makeembridgeleft",      Passage::Pier,     true,   0},
  {Obstacle::BrR, "BrR", "makeembridgerigh",      Passage::Pier,     true,   2},
  {Obstacle::P,   "P",   "powerpoles",            Passage::Between,  false, -1},
}};
// clang-format on

constexpr bool ObstaclesInOrder() {
  for (size_t i = 0; i < kObstacles.size(); ++i)
    if (static_cast<size_t>(kObstacles[i].code) != i) return false;
  return true;
}
static_assert(ObstaclesInOrder(), "a row's place is its code");

constexpr const ObstacleKind& ObstacleKindOf(Obstacle code) { return kObstacles[static_cast<size_t>(code)]; }

// The kind whose template a pooled copy was made from, by the copy's name; nullptr for none.
constexpr const ObstacleKind* ObstacleKindNamed(std::string_view name) {
  for (const ObstacleKind& k : kObstacles)
    if (k.templateName == name) return &k;
  return nullptr;
}

}  // namespace game
