#pragma once
// The five 80-unit scenery pieces of the base track, each with its own look and its ground, and the
// tutorial stretch. Pieces are laid from their own origin (z = 0 at the piece's start).
#include "platform/engine/GameObject.h"

namespace content {

rr::GameObject& BuildTownPiece();      // Map1: houses and shops beside the line
rr::GameObject& BuildStationPiece();   // Map2: platforms under canopies
rr::GameObject& BuildCuttingPiece();   // Map6hamcho: a green cutting between embankments
rr::GameObject& BuildViaductPiece();   // Map5: over the river, where the camera dips
struct WaterfallPiece {
  rr::GameObject* piece;
  rr::GameObject* looks[3];  // left fall, right fall, both
};
WaterfallPiece BuildWaterfallPiece();  // Map4: the canyon with its falls
// The tutorial stretch over the first 80 units: a sign and an obstacle for each of the four moves.
rr::GameObject& BuildTutorialStretch();

}  // namespace content
