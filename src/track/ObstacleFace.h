#pragma once
// The tagged faces of the track's obstacles and ground, described once: what a face does to the
// runner that touches it, how the bot reads it down a lane, and whether the proximity volume hides
// the obstacle once it falls behind. Contacts, the bot and the track read these rows; the faces
// themselves are laid by content/TrackTemplates.cpp, which names the tags.
//
// Adding an obstacle: its template in content/, its faces tagged with tags from here (a new row
// if it behaves like none of them), and, if the bot must plan around it, its kind in
// Autoplay's map of the laid patterns.
#include <string_view>

namespace game {

struct ObstacleFace {
  const char* tag;
  // A side of a train, a barrier post, a bridge: a touch trips the runner back to its lane and
  // brings the guard close.
  bool sideHit;
  // A front that ends the run (unless a board or a flight saves the runner).
  bool deadly;
  // Something to run on or up (a roof, a ramp, the ground): the bot's look down a lane stops
  // there, since over it is the way on.
  bool runOn;
  // A pattern's obstacle: the proximity volume hides it once the runner has passed it.
  bool hiddenBehind;
};

// The face with this tag, or nullptr for a tag no obstacle wears.
const ObstacleFace* ObstacleFaceOf(std::string_view tag);

}  // namespace game
