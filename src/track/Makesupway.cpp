/*
 * Lays the track ahead of the runner and fills it with obstacles, coins and items. At start-up one
 * routine lays the base pieces while a chain of others builds the obstacle pools; the pools are
 * then switched off and the opening groups moved into place. From there on Update asks for one
 * more piece per 80 units run, and the same request may move a pattern out of its pool, with coins
 * anchored to its first obstacle. The routines share positions such as location and tranformcoin,
 * so the order of writes and waits matters. Draws go through DailyRun, so their number and order
 * shape the daily track.
 */
#include "track/Makesupway.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/managerdata.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Log.h"
#include "platform/engine/SphereCollider.h"
#include "platform/store/KeyValueStore.h"
#include "runner/Playermuving.h"
#include "runner/Powerup.h"
#include "track/Coinlayouttable.h"
#include "track/DailyRun.h"
#include "track/Manageritem.h"
#include "track/Patterntable.h"
#include "ui/LoadingPace.h"

namespace game {

using rr::GameObject;
using rr::Vec3;

Makesupway* Makesupway::makemap = nullptr;
bool Makesupway::isnewgame = false;
float Makesupway::checkshowx = 100;
float Makesupway::backtobehigh = 1;

namespace {

constexpr float kPieceLength = 80;
// An item draw picks one of the eight power-ups, or (half the time) nothing.
constexpr int kItemDraws = 16;
constexpr float kRailLength = 40;
// Coins float this high above the ground and above the train roofs; trails fly much higher.
constexpr float kGroundCoinY = 0.5f;
constexpr float kRoofCoinY = 3.6f;
constexpr float kTrailY = 14.5f;
// Enough handles for every coin a long stretch without a revive keeps alive; dead ones are dropped
// before the list would grow.
constexpr size_t kCoinListCapacity = 4096;
constexpr size_t kItemListCapacity = 512;

float LaneX(int lane) { return kLaneX[std::clamp(lane, 0, 2)]; }

}  // namespace

// Slot 0 stays empty so that a pool's number is its index. The slots point at this object's own
// lists, so a copied or moved track would still point into the old one.
Makesupway::Makesupway() {
  pools_ = {nullptr,    &mapemty1,  &mapemty2,  &mapemty3,  &mapemty4,  &mapemty5,  &mapemty6,
            &mapemty7,  &mapemty8,  &mapemty9,  &mapemty10, &mapemty11, &mapemty12, &mapemty13,
            &mapemty14, &mapemty15, &mapemty16, &mapemty17, &mapemty18, &mapemty19, &mapemty20};
}

Makesupway::~Makesupway() {
  // Cleared only while it still points here, so destroying an old track leaves a newer one
  // registered.
  if (makemap == this) makemap = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Start-up and the base track

void Makesupway::Start() {
  ManagerAllcoin.reserve(kCoinListCapacity);
  ManagerAllitem.reserve(kItemListCapacity);
  allemty.reserve(256);
  longTrail_.reserve(kLongTrailBase + kLongTrailPerLevel * 8);

  Getthac();
  StartRoutine(CheckshowGameOject(0));
  makemap = this;
  valueofmap = 0;
  checkshowx = 100;
  AlowlcreatecoinforFly = true;
  // A scene left in the middle of a reset would otherwise keep placing patterns backward.
  backtobehigh = 1;
  // A save without the key "hd" counts as a new game, which shows the tutorial and makes the
  // opening leave out its first group.
  isnewgame = !rr::KeyValueStore::Current().HasKey("hd");
  if (isnewgame && MapHowToPlay) MapHowToPlay->SetActive(true);
}

void Makesupway::Update() {
  if (!Playermuving::player) return;
  checkshow = Playermuving::player->transform().position().z;
  if (checkshow >= checkshowx) {
    // The threshold moves before the routine starts, so the routine works with the next one:
    // crossing 100 sets 180, and a pattern placed for it aims at 196. At most one request starts
    // per frame.
    checkshowx += kPieceLength;
    StartRoutine(randumallmap(0));
  }
}

void Makesupway::OnWorldShift(float by) {
  // These remembered z values move with the world, or the next piece, coin or item would land off
  // by this amount. A new z kept between frames belongs in this list too.
  checkshowx -= by;
  checkshow -= by;
  location.z -= by;
  addlocation -= by;
  locationemty.z -= by;
  tranformcoin.z -= by;
  tranformitem.z -= by;
  tranformiteflybt.z -= by;
  tranformiteflyl.z -= by;
  tranformiteflyr.z -= by;
}

rr::Routine Makesupway::CheckshowGameOject(int value) {
  // With makesupway set, passes 0 and 1 take ten steps of 8 units and passes 2 to 4 take two steps
  // of 40, so each pass advances location by 80, one piece length.
  int m = 11;
  for (int i = 0; i < 5; ++i) {
    value = i;
    if (i >= 2) m = 3;
    for (int j = 1; j < m; ++j) {
      co_await rr::Wait(0.01);
      if (!makesupway) continue;
      if (value == 0 || value == 1) {
        GameObject* piece = (value == 0 ? Map1 : Map2).get();
        // Only a piece still behind zero is moved, so when location starts at zero or beyond, the
        // first step places it and the later steps leave it there.
        if (piece && piece->transform().position().z < 0) {
          piece->SetActive(true);
          piece->transform().setPosition(Vec3(0, 0, location.z));
        }
      } else if (makesupwaymap3) {
        ObjectList& pair = value == 2 ? map2 : value == 3 ? map21 : map22;
        pair.push_back(rr::Instantiate(makesupwaymap3, location, transform().rotation()));
      }
      const float step = value < 2 ? 8.f : kRailLength;
      location = Vec3(0, 0, addlocation + step * static_cast<float>(j));
    }
    if (value == 0) {
      // The pool chain starts after the first pass and runs beside the remaining ones; its first
      // pattern is placed relative to location as it stands now.
      StartRoutine(emty4(location.z - 1000));
      co_await rr::Wait(LoadingPace::Fixed() ? 0.5 : 0);
    }
    addlocation = location.z;
  }

  // The first obstacle groups, once the pools are built (at the fixed pace: once they have had time).
  if (LoadingPace::Fixed()) co_await rr::Wait(3);
  else co_await rr::WaitUntil([this] { return poolsBuilt_; });
  // Despite its name this switches the built obstacles off. It has to come after the pools are
  // built, since it works from allemty, which is filled in the chain's last step.
  Enable();
  int r = DailyRun::Range(0, kOpeningDraws);
  for (int k = 0; k < 2; ++k) {
    while (r == lasrandum) r = DailyRun::Range(0, kOpeningDraws);
    // Storing the draw makes the second pass draw again until it differs, so the two passes do not
    // use the same pattern. At least two possible draws are needed, or that loop would not end.
    lasrandum = r;
    if (isnewgame) {
      // The tutorial stretch stands where the first group would: one group only, further out.
      if (k == 0) continue;
      distinctplayer += 65;
    }
    placeStartGroup(r);
    distinctplayer += 80;
  }
  startLaidOut_ = true;
}

// With no track registered there is nothing to wait for, so the answer is yes.
bool Makesupway::StartLaidOut() { return !makemap || makemap->startLaidOut_; }

void Makesupway::placeStartGroup(int r) {
  const int n = poolForDraw(r);
  if (ObjectList* list = pool(n)) RandumMapInThestartGame(*list, n);
}

void Makesupway::RandumMapInThestartGame(ObjectList& map, int value) {
  for (size_t i = 0; i < map.size(); ++i) {
    GameObject* o = map[i].get();
    if (!o) continue;
    o->SetActive(true);
    // The gap to this object plus distinctplayer becomes the shift for the whole group. A first
    // obstacle at z -900, in line with this object at 0, moves by 900 + distinctplayer and lands
    // distinctplayer ahead; a difference in height or lane adds a little.
    if (i == 0) distinct = glm::distance(o->transform().position(), transform().position()) + distinctplayer;
    o->transform().Translate(Vec3(0, 0, distinct));
    if (i == 0) StartRoutine(Createcoinformap(value, o->transform().position().z));
  }
}

bool Makesupway::passesPieceCheck(const GameObject* piece) const {
  // Only a piece well behind the runner may be taken away and laid ahead.
  return piece && piece->transform().position().z < checkshow - kPieceLength;
}

void Makesupway::layPiece(GameObject* piece) {
  if (!piece) return;
  piece->SetActive(true);
  piece->transform().setPosition(Vec3(0, 0, location.z));
  location.z += kPieceLength;
}

rr::Routine Makesupway::layRailPair(ObjectList& pair) {
  // The first rail answers for the whole list. After that location advances 40 per slot, even for
  // a rail that is gone, so two slots fill one 80-unit piece.
  if (pair.empty() || !passesPieceCheck(pair.front().get())) co_return;
  for (size_t i = 0; i < pair.size(); ++i) {
    if (GameObject* rail = pair[i].get()) {
      rail->SetActive(true);
      rail->transform().setPosition(Vec3(0, 0, location.z));
    }
    co_await rr::Wait(0.01);
    location.z += kRailLength;
  }
}

rr::Routine Makesupway::randumallmap(int value) {
  (void)value;
  // The eight values go round in a fixed order. Values 0 and 1 move their piece without the
  // distance check; the others leave a piece where it is while it is still near the runner or
  // ahead, and the turn passes on regardless.
  switch (valueofmap) {
    case 0: layPiece(Map1.get()); break;
    case 1: layPiece(Map2.get()); break;
    case 5:
      if (passesPieceCheck(Map6hamcho.get())) layPiece(Map6hamcho.get());
      break;
    case 6:
      if (passesPieceCheck(Map5.get())) layPiece(Map5.get());
      break;
    case 7:
      if (GameObject* waterfall = Map4.get(); passesPieceCheck(waterfall)) {
        waterfall->transform().setPosition(Vec3(0, 0, location.z));
        waterfall->SetActive(true);
        location.z += kPieceLength;
      }
      // Drawn even when the waterfall stayed put, so the number of draws here does not depend on
      // where it stands.
      Getthac();
      break;
    default: break;
  }
  if (valueofmap >= 2 && valueofmap <= 4) co_await layRailPair(valueofmap == 2 ? map2 : valueofmap == 3 ? map21 : map22);

  ++valueofmap;
  randumtheemty();
  if (valueofmap >= 8) valueofmap = 0;
}

void Makesupway::showOnly(GameObject* shown) {
  for (GameObject* look : {tha1.get(), th2.get(), th3.get()})
    if (look) look->SetActive(look == shown);
}

void Makesupway::Getthac() {
  const int r = DailyRun::Range(0, 3);
  showOnly(r == 0 ? tha1.get() : r == 1 ? th2.get() : th3.get());
}

float Makesupway::runnerZ() const {
  return Playermuving::player ? Playermuving::player->transform().position().z : checkshow;
}

// ---------------------------------------------------------------------------------------------
// Obstacle patterns

Makesupway::ObjectList* Makesupway::pool(int number) {
  if (number < 1 || number > 20) return nullptr;
  return pools_[number];
}

// Draws 0 to 3 give pools 4, 2, 3 and 1, and from 4 on the pool is r + 1. No two draws share a
// pool, so a different draw means a different pattern.
int Makesupway::poolForDraw(int r) {
  switch (r) {
    case 0: return 4;
    case 1: return 2;
    case 2: return 3;
    case 3: return 1;
    default: return r + 1;
  }
}

namespace {

// "mapemty1" … "mapemty20" name a pool; anything else names none.
int PoolNumber(std::string_view name) {
  // "mapemty12" gives 12; "mapemty0", "mapemty07" and "mapemty21" give 0, for which pool returns
  // null.
  constexpr std::string_view prefix = "mapemty";
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.size() > 2 || digits[0] == '0') return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= 20 ? n : 0;
}

}  // namespace

void Makesupway::createemty(std::string_view name, stylecreate style, std::string_view namemap) {
  // An unknown pool name leaves list null: the obstacle is still built but belongs to no pattern.
  ObjectList* list = pool(PoolNumber(namemap));
  const int lane = static_cast<int>(style);
  if (lane < 0 || lane > 2) {
    rr::Log::Error("track: an obstacle asked for lane " + std::to_string(lane) + "; there are three");
    return;
  }

  if (name == "makeemtyshipdie") {
    // The stationary trains of the whole build alternate between the two looks in blocks of ten.
    ++cchangeship;
    // Counts 1 to 10 take the first look and 11 to 20 the second; the reset after the twentieth
    // comes once its look is chosen.
    makeemtyshipdie = cchangeship <= 10 ? &makeemtyshipdie1 : &makeemtyshipdie2;
    if (cchangeship > 19) cchangeship = 0;
  }

  const rr::Prefab* prefab = nullptr;
  if (name == "makeemtyshipdie") {
    prefab = makeemtyshipdie;
    locationemty.x = kLaneX[lane];
    locationemty.y = 1.6f;
  } else if (name == "makeemtyshipdiemuving") {
    // The oncoming train keeps the height of whatever was built just before it.
    prefab = &makeemtyshipdiemuving;
    locationemty.x = kLaneX[lane];
  } else if (name == "makeemtyship") {
    prefab = &makeemtyship;
    locationemty.x = kLaneX[lane];
    locationemty.y = 0.6f;
  } else if (name == "makeembars_smore") {
    prefab = &makeembars_smore;
    locationemty.x = kLaneX[lane];
    locationemty.y = 0.5f;
  } else if (name == "makeembars_big") {
    prefab = &makeembars_big;
    locationemty.x = kLaneX[lane];
    locationemty.y = 1.4f;
  } else if (name == "makeembars_biger") {
    prefab = &makeembars_biger;
    locationemty.x = kLaneX[lane];
    locationemty.y = 2.0f;
  } else if (name == "makeembridge" || name == "makeembridgeleft" || name == "makeembridgerigh") {
    prefab = name == "makeembridge" ? &makeembridge : name == "makeembridgeleft" ? &makeembridgeleft : &makeembridgerigh;
    locationemty.x = 0;
    locationemty.y = style == stylecreate::betten ? 2.4f : 6.0f;
  } else if (name == "powerpoles") {
    // A pole stands between two lanes.
    prefab = &powerpoles;
    locationemty.x = style == stylecreate::left ? -1.25f : 1.25f;
    locationemty.y = 2.0f;
  } else {
    return;
  }
  if (!prefab || !*prefab) return;

  GameObject& obstacle = rr::Instantiate(*prefab, locationemty, transform().rotation());
  if (list) list->push_back(obstacle);
}

rr::Routine Makesupway::buildrows(int pattern, float z) {
  char poolname[16];
  std::snprintf(poolname, sizeof poolname, "mapemty%d", pattern);
  const Pattern& sheet = PatternSheet(pattern);
  const bool fixedPace = LoadingPace::Fixed();
  // Rows start one spacing beyond z. The chain builds one pattern at a time, which lets the rows
  // use the shared locationemty; a second build running across these waits would overwrite its z.
  for (int k = 1; k <= kPatternRows; ++k) {
    locationemty.z = z + kPatternRowSpacing * static_cast<float>(k);
    // A row a frame at the fixed pace; a whole pattern a frame when loading follows the work.
    if (k == 1 || fixedPace) co_await rr::Wait(delayy);
    const PatternRow& row = sheet.rows[k - 1];
    for (int c = 0; c < row.count; ++c)
      createemty(ObstacleTemplateName(row.cells[c].code), row.cells[c].lane, poolname);
  }
}

// The build chain: 4, 2, 3, 1, 5 … 15, 17, each pool well behind the start line.
rr::Routine Makesupway::emty4(float z) {
  co_await buildrows(4, z);
  StartRoutine(createallitem(z + 33, createitemposition::jumpupbetten));
  // Each link starts the next once its own rows stand, and location is read again then because the
  // base track may have grown in the meantime.
  StartRoutine(emty2(location.z - 500));
}
rr::Routine Makesupway::emty2(float z) {
  co_await rr::NextFrame();
  co_await buildrows(2, z);
  StartRoutine(emty3(location.z - 500));
}
rr::Routine Makesupway::emty3(float z) {
  co_await buildrows(3, z);
  StartRoutine(emty1(location.z - 500));
}
rr::Routine Makesupway::emty1(float z) {
  co_await buildrows(1, z);
  StartRoutine(emty5(location.z - 500));
}
rr::Routine Makesupway::emty5(float z) {
  co_await buildrows(5, z);
  StartRoutine(emty6(location.z - 500));
}
rr::Routine Makesupway::emty6(float z) {
  co_await buildrows(6, z);
  StartRoutine(emty7(location.z - 500));
}
rr::Routine Makesupway::emty7(float z) {
  co_await buildrows(7, z);
  StartRoutine(emty8(location.z - 500));
}
rr::Routine Makesupway::emty8(float z) {
  co_await buildrows(8, z);
  StartRoutine(emty9(location.z - 500));
}
rr::Routine Makesupway::emty9(float z) {
  co_await buildrows(9, z);
  StartRoutine(emty10(location.z - 500));
}
rr::Routine Makesupway::emty10(float z) {
  co_await buildrows(10, z);
  StartRoutine(emty11(location.z - 500));
}
rr::Routine Makesupway::emty11(float z) {
  co_await buildrows(11, z);
  StartRoutine(emty12(location.z - 500));
}
rr::Routine Makesupway::emty12(float z) {
  co_await buildrows(12, z);
  StartRoutine(emty13(location.z - 500));
}
rr::Routine Makesupway::emty13(float z) {
  co_await buildrows(13, z);
  StartRoutine(emty14(location.z - 500));
}
rr::Routine Makesupway::emty14(float z) {
  co_await buildrows(14, z);
  StartRoutine(emty15(location.z - 500));
}
rr::Routine Makesupway::emty15(float z) {
  co_await buildrows(15, z);
  StartRoutine(emty17(location.z - 500));
}
rr::Routine Makesupway::emty17(float z) {
  co_await buildrows(17, z);
  // The pools are listed before the flag goes up, because the routine waiting on it switches off
  // what allemty holds. kPatternCount must not exceed 20: beyond that pool gives null, and the
  // result is dereferenced.
  for (int n = 1; n <= kPatternCount; ++n) Addallitem(*pool(n));
  poolsBuilt_ = true;
}

void Makesupway::Addallitem(const ObjectList& map) { allemty.insert(allemty.end(), map.begin(), map.end()); }

void Makesupway::Enable() {
  for (const auto& o : allemty)
    if (GameObject* obstacle = o.get()) obstacle->SetActive(false);
}

void Makesupway::randumtheemty() {
  // Nothing is placed around the waterfall piece.
  if (GameObject* waterfall = Map4.get()) {
    // A waterfall at 500 keeps patterns away while the runner is between 380 and 510; the request
    // draws the waterfall's look again instead.
    const float wz = waterfall->transform().position().z;
    if (checkshow > wz - 120 && checkshow < wz + 10) {
      rr::Log::Info("");
      Getthac();
      return;
    }
  }
  // Nor under a long flight until its trail's end draws near.
  if (Manageritem::baylongcoin && coinend && coinend->transform().position().z - 120 > runnerZ()) return;
  // At most one pattern is drawn per half second; a request in between is dropped before it uses
  // up a draw.
  if (!call) return;
  call = false;
  StartRoutine(whatcallbackmap());

  int r = DailyRun::Range(0, kDrawnPatterns);
  while (r == lasrandum) r = DailyRun::Range(0, kDrawnPatterns);
  lasrandum = r;
  const int n = poolForDraw(r);
  StartRoutine(Randummap(pool(n), n));
}

rr::Routine Makesupway::whatcallbackmap() {
  co_await rr::Wait(0.5);
  call = true;
}

rr::Routine Makesupway::Randummap(ObjectList* list, int mapformake) {
  if (!list) co_return;
  // Each placement keeps its own shift, so two placements that overlap for a few frames still
  // move every object of a pattern by the same distance.
  float shift = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    co_await rr::NextFrame();
    GameObject* o = (*list)[i].get();
    if (!o) continue;
    o->SetActive(true);
    if (i == 0) {
      // The first obstacle sets the shift for the rest. Standing at z -300 on the centre line at
      // ground level, with checkshowx at 180, it is 496 away from 196 and moves exactly there. A
      // distance has no sign, so backtobehigh supplies the direction.
      DistanceTranslate = glm::distance(o->transform().position(), Vec3(0, 0, checkshowx + 16));
      shift = DistanceTranslate * backtobehigh;
    }
    o->transform().Translate(Vec3(0, 0, shift));
    if (i == 0 && !Manageritem::baylongcoin) StartRoutine(Createcoinformap(mapformake, o->transform().position().z));
  }
}

// ---------------------------------------------------------------------------------------------
// Coins and items

void Makesupway::keep(ObjectList& list, GameObject& object) {
  // Collected and despawned coins leave dead handles behind; drop them rather than grow the list.
  if (list.size() == list.capacity()) std::erase_if(list, [](const rr::Ref<GameObject>& r) { return !r; });
  // If the handles are all live, nothing was dropped and this push makes the list grow.
  list.push_back(object);
}

// The caller has to check that makeitemcoin is set; this does not.
GameObject& Makesupway::layCoin(const Vec3& position) {
  return rr::Instantiate(makeitemcoin, position, transform().rotation());
}

GameObject* Makesupway::layItem(const rr::Prefab& prefab, const Vec3& position) {
  if (!prefab) return nullptr;
  return &rr::Instantiate(prefab, position, transform().rotation());
}

rr::Routine Makesupway::Createitem(int value, HeldZ tranformz, stylecreatecoin style,
                                   stylecreatecoinposisition styleposison) {
  co_await rr::NextFrame();
  // From here to the end there is no wait, so rows started together can share tranformcoin without
  // mixing their coins. A wait added below this line would break that.
  tranformcoin.z = tranformz.now();
  switch (styleposison) {
    case stylecreatecoinposisition::left: tranformcoin.x = -2.5f, tranformcoin.y = kGroundCoinY; break;
    case stylecreatecoinposisition::bettwen: tranformcoin.x = 0, tranformcoin.y = kGroundCoinY; break;
    case stylecreatecoinposisition::right: tranformcoin.x = 2.5f, tranformcoin.y = kGroundCoinY; break;
    case stylecreatecoinposisition::leftup: tranformcoin.x = -2.5f, tranformcoin.y = kRoofCoinY; break;
    case stylecreatecoinposisition::betwenup: tranformcoin.x = 0, tranformcoin.y = kRoofCoinY; break;
    case stylecreatecoinposisition::rightup: tranformcoin.x = 2.5f, tranformcoin.y = kRoofCoinY; break;
    default: break;  // where the last row left off
  }
  if (!makeitemcoin) co_return;

  switch (style) {
    case stylecreatecoin::line:
      for (int k = 0; k < value; ++k) {
        keep(ManagerAllcoin, layCoin(tranformcoin));
        tranformcoin.z += 2;
      }
      break;
    case stylecreatecoin::backtolef:
    case stylecreatecoin::backtoright: {
      // A side step is always three coins, whatever the count says.
      const float side = style == stylecreatecoin::backtolef ? -1.25f : 1.25f;
      const float x0 = tranformcoin.x;
      // Starting in the middle, a left step lays coins at 0, -1.25 and -2.5: one lane over, 2
      // units apart along the track.
      for (int k = 0; k < 3; ++k) {
        tranformcoin.x = x0 + side * static_cast<float>(k);
        keep(ManagerAllcoin, layCoin(tranformcoin));
        tranformcoin.z += 2;
      }
      break;
    }
    case stylecreatecoin::up: {
      // An arc: rising by 1 after each of the first coins, then falling by 1 before each later one.
      const int rising = (value + 2) / 2;  // ⌈(n + 1) / 2⌉
      for (int k = 1; k <= value; ++k) {
        if (k < rising) {
          keep(ManagerAllcoin, layCoin(tranformcoin));
          tranformcoin.y += 1;
        } else {
          tranformcoin.y -= 1;
          keep(ManagerAllcoin, layCoin(tranformcoin));
        }
        tranformcoin.z += 1.6f;
      }
      break;
    }
    default: break;
  }
}

const rr::Prefab* Makesupway::itemTemplate(int r) {
  // Half of all draws lay nothing.
  const PowerupKind* kind = PowerupForDraw(r);
  return kind ? &(this->*kind->prefab) : nullptr;
}

rr::Routine Makesupway::createallitem(float transformz, createitemposition stylecreate) {
  tranformitem.z = transformz;
  using P = createitemposition;
  switch (stylecreate) {
    case P::lef: tranformitem.x = -2.5f, tranformitem.y = 0.7f; break;
    case P::righ: tranformitem.x = 2.5f, tranformitem.y = 0.7f; break;
    case P::betten: tranformitem.x = 0, tranformitem.y = 0.7f; break;
    case P::lefup: tranformitem.x = -2.5f, tranformitem.y = 4.0f; break;
    case P::righup: tranformitem.x = 2.5f, tranformitem.y = 4.0f; break;
    case P::bettenup: tranformitem.x = 0, tranformitem.y = 4.0f; break;
    // The plain jump positions set only x, so the item takes the height of whichever item position
    // was set before it.
    case P::jumpleft: tranformitem.x = -2.5f; break;
    case P::jupmrifht: tranformitem.x = 2.5f; break;
    case P::jumpbetten: tranformitem.x = 0; break;
    case P::jumpupleft: tranformitem.x = -2.5f, tranformitem.y = 6.7f; break;
    case P::jumpupright: tranformitem.x = 2.5f, tranformitem.y = 6.7f; break;
    case P::jumpupbetten: tranformitem.x = 0, tranformitem.y = 6.7f; break;
    default: break;
  }
  const int r = DailyRun::Range(0, kItemDraws);
  if (const rr::Prefab* prefab = itemTemplate(r))
    if (GameObject* item = layItem(*prefab, tranformitem)) keep(ManagerAllitem, *item);
  co_await rr::NextFrame();
}

rr::Routine Makesupway::Createcoinformap(int map, HeldZ tranormzz) {
  const CoinLayout& layout = CoinLayoutSheet(map);
  for (int i = 0; i < layout.count; ++i) {
    const CoinStep& step = layout.steps[i];
    // The anchor is asked for again at each step, since waits may lie between steps. Rows and
    // items are started and not awaited, so only timedelay sets the pace.
    const float z = tranormzz.now() + static_cast<float>(step.offset);
    if (step.kind == CoinStep::Kind::Row) StartRoutine(Createitem(step.count, z, step.shape, step.start));
    else StartRoutine(createallitem(z, step.item));
    if (!step.withNext && i + 1 < layout.count) co_await rr::Wait(timedelay);
  }
}

void Makesupway::layTrailEndItems(int r, bool longTrail, float z) {
  // What waits at the end of a flight, in the middle, left and right air lanes.
  const rr::Prefab* shortSets[4][3] = {{&makeitemhutcoin, &makeitembaylong, &makeitemx2coin},
                                       {&makeitembaylong, &makeitemx2coin, &makeitemvan},
                                       {&makeitemx2coin, &makeitemvan, &makeitembox},
                                       {&makeitemvan, &makeitembox, &makeitemkey}};
  const rr::Prefab* longSets[4][3] = {{&makeitemhutcoin, &makeitemx2coin, &makeitemx2coin},
                                      {&makeitembox, &makeitemx2coin, &makeitemvan},
                                      {&makeitemx2coin, &makeitemvan, &makeitembox},
                                      {&makeitemvan, &makeitembox, &makeitemkey}};
  const auto& set = longTrail ? longSets[std::clamp(r, 0, 3)] : shortSets[std::clamp(r, 0, 3)];
  layItem(*set[0], Vec3(tranformiteflybt.x, tranformiteflybt.y, z));
  layItem(*set[1], Vec3(tranformiteflyl.x, tranformiteflyl.y, z));
  layItem(*set[2], Vec3(tranformiteflyr.x, tranformiteflyr.y, z));
}

rr::Routine Makesupway::creacoinforitemfly(HeldZ tranformzst) {
  tranformiteflybt = Vec3(0, kTrailY, tranformzst.now());
  tranformiteflyl = Vec3(-2.5f, kTrailY, tranformzst.now());
  tranformiteflyr = Vec3(2.5f, kTrailY, tranformzst.now());

  std::array<rr::Ref<GameObject>, kShortTrailRows * 3> trail{};
  int laid = 0;
  for (int row = 0; row < kShortTrailRows; ++row) {
    co_await rr::Wait(0.005);
    if (makeitemcoin) {
      // The middle coin goes first, so the third from the end of trail is the middle of the last
      // row, which the wall below relies on.
      trail[laid++] = layCoin(tranformiteflybt);
      trail[laid++] = layCoin(tranformiteflyl);
      trail[laid++] = layCoin(tranformiteflyr);
    }
    tranformiteflybt.z += 2;
    tranformiteflyl.z += 2;
    tranformiteflyr.z += 2;
  }
  co_await rr::Wait(0.005);
  // With rows 2 units apart, this is where the next row would have stood, just past the trail.
  layTrailEndItems(DailyRun::Range(0, 4), false, tranformzst.now() + 2 * kShortTrailRows);

  if (laid >= 3) {
    // Chekdestroi looks for this name: when the runner passes such a coin untouched, it ends the
    // flight.
    for (int i = laid - 3; i < laid; ++i)
      if (GameObject* c = trail[i].get()) c->setName("coinend");
    // A wall across every lane, far taller than the trail, so the flying runner cannot miss the end.
    if (GameObject* middle = trail[laid - 3].get()) {
      auto& wall = middle->AddComponent<rr::BoxCollider>();
      wall.setIsTrigger(true);
      // In the coin's own units the wall reaches from 256.5 below to 16.5 above, and starts 0.467
      // beyond the coin.
      wall.setCenter(Vec3(-0.177f, -120.f, 2.467f));
      wall.setSize(Vec3(18, 273, 4));
    }
  }
  for (int i = 0; i < laid; ++i)
    if (GameObject* c = trail[i].get()) keep(ManagerAllcoin, *c);
}

void Makesupway::bendTrail(int from, int to) {
  // The coins before a lane change are pulled onto the diagonal between the two lanes.
  const size_t n = longTrail_.size();
  auto move = [&](size_t back, float x) {
    if (n <= back) return;
    if (GameObject* c = longTrail_[n - 1 - back].get()) {
      const Vec3 p = c->transform().position();
      c->transform().setPosition(Vec3(x, tranformiteflybt.y, p.z));
    }
  };
  if (std::abs(to - from) == 1) {
    move(1, (LaneX(from) + LaneX(to)) / 2);
  } else if (std::abs(to - from) == 2) {
    // From left to right, the three coins before the new one go to -1.25, 0 and 1.25, a straight
    // slant between the lanes at -2.5 and 2.5.
    const float dir = to > from ? 1.f : -1.f;
    move(1, 1.25f * dir);
    move(2, 0);
    move(3, -1.25f * dir);
  }
}

rr::Routine Makesupway::createcoinforitemflylong(float tranformzst) {
  int level = managerdata::manager ? managerdata::manager->GetDataItemFly() : 0;
  if (level < 0) {
    rr::Log::Warning("track: the jetpack level reads " + std::to_string(level) + "; laying the shortest trail");
    level = 0;
  }
  const int length = kLongTrailBase + kLongTrailPerLevel * level;
  // One long trail at a time: longTrail_ and the air positions are members, so a call made while
  // another trail is being laid leaves without laying.
  if (!AlowlcreatecoinforFly) co_return;
  AlowlcreatecoinforFly = false;

  tranformiteflybt = Vec3(0, kTrailY, tranformzst);
  tranformiteflyl = Vec3(-2.5f, kTrailY, tranformzst);
  tranformiteflyr = Vec3(2.5f, kTrailY, tranformzst);
  const Vec3* lanes[3] = {&tranformiteflyl, &tranformiteflybt, &tranformiteflyr};
  int lane = 1;
  longTrail_.clear();

  for (int i = 0; i < length; ++i) {
    const int previous = lane;
    // Every tenth coin draws a lane, which may be the same one again; the bend is then skipped.
    const bool drawn = i > 0 && i % 10 == 0;
    if (drawn) lane = DailyRun::Range(0, 3);
    if (makeitemcoin) longTrail_.push_back(layCoin(*lanes[lane]));
    if (drawn && lane != previous) bendTrail(previous, lane);
    tranformiteflybt.z += 2;
    tranformiteflyl.z += 2;
    tranformiteflyr.z += 2;
    if (i == length - 1) layTrailEndItems(DailyRun::Range(0, 4), true, tranformiteflybt.z);
    co_await rr::Wait(0.01);
  }

  if (!longTrail_.empty()) {
    if (GameObject* last = longTrail_.back().get()) {
      // Under this name Chekdestroi ends the long flight once the runner passes the coin. The same
      // coin, kept as coinend, makes randumtheemty hold patterns back until the runner is within
      // 120 units of it.
      last->setName("coinendtem2");
      auto& wall = last->AddComponent<rr::BoxCollider>();
      wall.setIsTrigger(true);
      wall.setCenter(Vec3(-0.389f, -100.f, 9.8f));
      wall.setSize(Vec3(20, 307, 20.1f));
      if (auto* sphere = last->GetComponent<rr::SphereCollider>()) sphere->setCenter(Vec3(0, 0, 4.4f));
    }
    coinend = longTrail_.back();
  }
  for (const auto& c : longTrail_)
    if (GameObject* coin = c.get()) keep(ManagerAllcoin, *coin);
  longTrail_.clear();
  AlowlcreatecoinforFly = true;
}

rr::Routine Makesupway::CreaTeCoinInmap5() {
  if (!ismakecoin || !Map4) co_return;
  // Stays closed until ten seconds after the last row, so repeated calls do not stack coins at the
  // same waterfall.
  ismakecoin = false;
  for (float offset : {30.f, 48.f, 60.f}) {
    // Read again for each row because of the waits between them: with the waterfall at 400, the
    // rows start at 430, 448 and 460.
    if (GameObject* waterfall = Map4.get())
      StartRoutine(Createitem(3, waterfall->transform().position().z + offset, stylecreatecoin::line,
                              stylecreatecoinposisition::bettwen));
    if (offset != 60.f) co_await rr::Wait(timedelay);
  }
  co_await rr::Wait(10);
  ismakecoin = true;
}

rr::Routine Makesupway::CreateCoinWenDie(HeldZ ztranform) {
  struct Row {
    int count;
    stylecreatecoin shape;
    stylecreatecoinposisition start;
  };
  using S = stylecreatecoin;
  using P = stylecreatecoinposisition;
  // Where the runner restarts: a few rows of five, or arcs of eight, side by side.
  static constexpr Row kSets[6][3] = {
      {{5, S::line, P::right}, {5, S::line, P::bettwen}, {5, S::line, P::left}},
      {{5, S::line, P::right}, {5, S::line, P::left}, {0, S::line, P::left}},
      {{5, S::line, P::bettwen}, {5, S::line, P::left}, {0, S::line, P::left}},
      {{5, S::line, P::bettwen}, {5, S::line, P::right}, {0, S::line, P::left}},
      {{8, S::up, P::bettwen}, {8, S::line, P::right}, {0, S::line, P::left}},
      {{8, S::up, P::bettwen}, {8, S::up, P::left}, {8, S::up, P::right}},
  };
  const int r = DailyRun::Range(0, 6);
  bool first = true;
  for (const Row& row : kSets[r]) {
    // A count of 0 pads the sets that have two rows and ends them here.
    if (row.count == 0) break;
    if (!first) co_await rr::Wait(timedelay);
    first = false;
    // The held position itself is passed on, and Createitem reads it only after its own wait. The
    // rows of a set start at the same distance, each in a different lane.
    StartRoutine(Createitem(row.count, ztranform, row.shape, row.start));
  }
}

}  // namespace game
