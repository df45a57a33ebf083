#pragma once
// The templates the track generator copies: the obstacles of the patterns, the coin and the eight
// power-up items, and the 40-unit rail piece. Each has its look and its tagged faces:
//   stationary train  front "die", sides "ship", roof "headship", a "down" volume past its end
//   oncoming train    body "tauchetdi" with front "die", sides "ship", roof "mai"
//   ramp car          slope "upcamera", top "taungang", sides "shipnotdie"
//   barriers          board "die", posts "thanhchan" (low: jump; high and tall gantry: roll)
//   bridges           deck and pillars "cau"; the left and right ones a pier with a "die" front
//   power pole        pole "shipnotdie", blinking lamp "cd"
//   coin              "coin" volume, spinning child "Coincon"
//   items             "namcham", "bay", "baycao", "iteamgiay", "x2coin", "van", "hopqua", "key"
//                     volumes, turning child "conitem"
//   rail piece        ground "wall"
#include "platform/engine/Mesh.h"
#include "platform/engine/Prefab.h"
#include "runner/Powerup.h"

namespace content {

using TrackItem = game::Powerup;

rr::Prefab StationaryTrain(int look);  // look 0 or 1
rr::Prefab OncomingTrain();
rr::Prefab RampCar();
rr::Prefab LowBarrier();
rr::Prefab HighBarrier();
rr::Prefab FullBarrier();
rr::Prefab Bridge();
rr::Prefab BridgeLeft();
rr::Prefab BridgeRight();
rr::Prefab PowerPole();
rr::Prefab Coin();
// A coin laid with the scene that spins at once and stays in view (the start line's).
rr::Prefab StartCoin();
// The coin's look alone, for the medallions over the start.
rr::MeshId CoinLook();
rr::Prefab Item(TrackItem item);
// The mesh an item of this kind shows on the track (shared by every copy).
rr::MeshId ItemMesh(TrackItem item);
rr::Prefab RailPiece();

}  // namespace content
