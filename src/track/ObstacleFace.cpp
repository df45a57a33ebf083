#include "track/ObstacleFace.h"

#include <array>

namespace game {

namespace {

// clang-format off
constexpr std::array<ObstacleFace, 11> kFaces{{
  //  tag           side hit  deadly  run on  hidden behind
  {"die",          false,    true,   false,  true},   // train fronts, barrier boards, bridge piers
  {"ship",         true,     false,  false,  true},   // train sides
  {"shipnotdie",   true,     false,  false,  true},   // ramp car sides, power poles
  {"thanhchan",    true,     false,  false,  true},   // barrier posts
  {"cau",          true,     false,  false,  true},   // bridge decks, pillars and piers
  {"taucat",       false,    false,  false,  true},
  {"headship",     false,    false,  true,   false},  // a stationary train's roof
  {"mai",          false,    false,  true,   false},  // an oncoming train's roof
  {"upcamera",     false,    false,  true,   false},  // the ramp car's slope
  {"taungang",     false,    false,  true,   false},  // the ramp car's top
  {"wall",         false,    false,  true,   false},  // the ground
}};
// clang-format on

}  // namespace

const ObstacleFace* ObstacleFaceOf(std::string_view tag) {
  for (const ObstacleFace& f : kFaces)
    if (tag == f.tag) return &f;
  return nullptr;
}

}  // namespace game
