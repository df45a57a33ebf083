/*
 * Assembles the endless track's generator and everything it copies or moves. BuildTrack creates
 * the holder object, fills the generator's template fields, then builds the scenery pieces and
 * leaves them hidden for the generator to place. It must run before BuildStartLine, which finds
 * the holder by its name "Makesupway" and otherwise hangs its medallions without listing them
 * there. A state dump named "track" reports the generator's live values on request.
 */
#include "content/Track.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "content/TrackPieces.h"
#include "content/TrackTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StateDump.h"
#include "track/DailyRun.h"
#include "track/Makesupway.h"
#include "track/WorldOrigin.h"

namespace content {

namespace {

// Pieces wait far behind the start line, hidden, until the cycle lays them. Map1 and Map2 must be
// below z = 0 so that the start-up lays them first.
constexpr float kParkedZ = -3000;

rr::GameObject& park(rr::GameObject& piece, float z) {
  piece.transform().setPosition({0, 0, z});
  piece.SetActive(false);
  return piece;
}

void fillTemplates(game::Makesupway& g) {
  g.makesupwaymap3 = RailPiece();
  g.makeemtyshipdie1 = StationaryTrain(0);
  g.makeemtyshipdie2 = StationaryTrain(1);
  g.makeemtyshipdiemuving = OncomingTrain();
  g.makeemtyship = RampCar();
  g.makeembars_smore = LowBarrier();
  g.makeembars_big = HighBarrier();
  g.makeembars_biger = FullBarrier();
  g.makeembridge = Bridge();
  g.makeembridgeleft = BridgeLeft();
  g.makeembridgerigh = BridgeRight();
  g.powerpoles = PowerPole();
  g.makeitemcoin = Coin();
  // Each kind carries a pointer to the generator member that holds its prefab, so the table
  // decides which field is filled.
  for (const game::PowerupKind& kind : game::Powerups()) g.*kind.prefab = Item(kind.id);
}

// The obstacles on the track now, by name and where they stand: what tells one track from another.
nlohmann::json shownObstacles(const game::Makesupway& m) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& o : m.allemty) {
    if (!o || !o->activeInHierarchy()) continue;
    const rr::Vec3 at = o->transform().position();
    // Positions are rounded to a tenth before the origin's offset is added back: z 12.34 with an
    // offset of 500 gives 512.3.
    list.push_back(
        {o->name(), std::lround(at.x * 10) / 10.0, std::lround(at.z * 10) / 10.0 + game::WorldOrigin::offsetZ()});
  }
  return list;
}

}  // namespace

void BuildTrack() {
  rr::GameObject& root = rr::GameObject::Create("makesupway");
  rr::GameObject& holder = rr::GameObject::Create("Makesupway", &root);
  auto& g = holder.AddComponent<game::Makesupway>();
  g.makesupway = root;
  fillTemplates(g);

  g.Map1 = park(BuildTownPiece(), -200);
  g.Map2 = park(BuildStationPiece(), -200);
  // These three stand 100 apart, more than a piece's length of 80, so their grounds don't overlap.
  g.Map6hamcho = park(BuildCuttingPiece(), kParkedZ);
  g.Map5 = park(BuildViaductPiece(), kParkedZ - 100);
  const WaterfallPiece waterfall = BuildWaterfallPiece();
  g.Map4 = park(*waterfall.piece, kParkedZ - 200);
  // The looks are children of the piece, in the order left fall, right fall, twin falls.
  g.tha1 = waterfall.looks[0];
  g.th2 = waterfall.looks[1];
  g.th3 = waterfall.looks[2];
  rr::GameObject& tutorial = BuildTutorialStretch();
  tutorial.SetActive(false);  // shown at start only on a fresh install
  g.MapHowToPlay = tutorial;

  // The lambda captures nothing and looks the generator up at each dump, giving null when there is
  // none.
  rr::StateDump::Register("track", [] {
    const game::Makesupway* m = game::Makesupway::makemap;
    if (!m) return nlohmann::json();
    size_t coins = 0;
    // Empty references are left out here, while "obstacles" below is the list's full size.
    for (const auto& c : m->ManagerAllcoin) coins += c ? 1 : 0;
    return nlohmann::json{{"checkshowx", game::WorldOrigin::offsetZ() + game::Makesupway::checkshowx},
                          {"valueofmap", m->valueofmap},
                          {"lasrandum", m->lasrandum},
                          {"isnewgame", game::Makesupway::isnewgame},
                          {"obstacles", m->allemty.size()},
                          {"coins", coins},
                          {"daily", game::DailyRun::active()},
                          {"shown", shownObstacles(*m)}};
  });
}

}  // namespace content
