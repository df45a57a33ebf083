/*
 * Holds the constant table of power-ups and the lookups into it by id, by pickup tag and by item
 * draw. The rows bind each kind to fields and methods of other classes through member pointers, so
 * callers apply a row to their own object. Two compile-time checks guard the table: rows must
 * stand in enum order, since the id lookup indexes directly, and the draw numbers must cover each
 * slot once. The table never changes at run time, so returned references and pointers stay valid.
 */
#include "runner/Powerup.h"

#include "audio/Soundmanager.h"
#include "runner/Playermuving.h"
#include "track/Makesupway.h"
#include "track/Manageritem.h"
#include "ui/UImanager.h"

namespace game {

namespace {

using M = Manageritem;
using U = UImanager;
using S = Soundmanager;

// Meters of the upgraded power-ups: 10 s, and 3 s more a level; the board lasts 30 s at every level.
constexpr int kMeterBase = 100;
// Used through PowerupKind::steps: at level 2 a meter runs 100 + 30 * 2 = 160 steps of 0.1 s, or
// 16 s.
constexpr int kMeterPerLevel = 30;
constexpr int kBoardSteps = 300;

// clang-format off
constexpr std::array<PowerupKind, kPowerupCount> kPowerups{{
  // id                    tag          template           prefab                       flag             flag name
  //   meter               panel              base        per level       rewear                     tests first
  //   level key  shop row               shop title        woken  sound           draw
  {Powerup::Magnet,        "namcham",   "makeitemhutcoin", &Makesupway::makeitemhutcoin, &M::hutcoin,    "hutcoin",
     &U::timeriteamhut,  &U::panelsliderhut,  kMeterBase, kMeterPerLevel, &Playermuving::GetIkmagnet, false,
     "magnet",  &U::imgSuperMagnet,   "COIN MAGNET",    true,  &S::Getitemplay, 2},
  {Powerup::Jetpack,       "bay",       "makeitembay",     &Makesupway::makeitembay,     &M::baycoin,    "baycoin",
     nullptr,            nullptr,             0,          0,              nullptr,                   false,
     nullptr,   nullptr,              nullptr,          true,  &S::Getitemplay, 3},
  {Powerup::LongJetpack,   "baycao",    "makeitembaylong", &Makesupway::makeitembaylong, &M::baylongcoin, "baylongcoin",
     &U::timeriteambay,  &U::panelsliderbay,  kMeterBase, kMeterPerLevel, nullptr,                   false,
     "itemfly", &U::imgjetpack,       "JETPACK",        true,  &S::Getitemplay, 4},
  {Powerup::Sneakers,      "iteamgiay", "makeitemnhay",    &Makesupway::makeitemnhay,    &M::giay,       "giay",
     &U::timeriteamgiay, &U::panelslidergiay, kMeterBase, kMeterPerLevel, &Playermuving::GetGiay,    false,
     "giay",    &U::imgSuperSneakers, "SUPER SNEAKERS", true,  &S::Getitemplay, 1},
  // Double coins are left to the main volume's despawn, and no volume wakes them: they show as laid.
  {Powerup::DoubleCoins,   "x2coin",    "makeitemx2coin",  &Makesupway::makeitemx2coin,  &M::x2coin,     "x2coin",
     &U::timeriteamx2,   &U::panelsliderx2,   kMeterBase, kMeterPerLevel, nullptr,                   true,
     "x2",      &U::imgX2Coin,        "DOUBLE COINS",   false, &S::Getitemplay, 0},
  {Powerup::Hoverboard,    "van",       "makeitemvan",     &Makesupway::makeitemvan,     &M::van,        "van",
     &U::timeriteam,     &U::panelslidervan,  kBoardSteps, 0,             nullptr,                   false,
     nullptr,   nullptr,              nullptr,          true,  &S::Getitemplay, 7},
  {Powerup::MysteryBox,    "hopqua",    "makeitembox",     &Makesupway::makeitembox,     &M::box,        "box",
     nullptr,            nullptr,             0,          0,              nullptr,                   false,
     nullptr,   nullptr,              nullptr,          true,  &S::Getitemplay, 6},
  {Powerup::Key,           "key",       "makeitemkey",     &Makesupway::makeitemkey,     nullptr,        nullptr,
     nullptr,            nullptr,             0,          0,              nullptr,                   false,
     nullptr,   nullptr,              nullptr,          true,  &S::Getitemplay, 5},
}};
// clang-format on

constexpr bool inOrder() {
  // Also catches a kPowerupCount raised without a new row: the extra row is zero-filled, so its id
  // reads as Magnet, 0, and doesn't match its place.
  for (int i = 0; i < kPowerupCount; ++i)
    if (static_cast<int>(kPowerups[static_cast<size_t>(i)].id) != i) return false;
  return true;
}
static_assert(inOrder(), "a row's place is its id");

constexpr bool drawsOnce() {
  // There are as many slots as rows, so a repeated drawSlot leaves another slot empty. Two rows
  // with slot 3 make draw 3 count 2, and the build stops.
  for (int draw = 0; draw < kPowerupCount; ++draw) {
    int rows = 0;
    for (const PowerupKind& k : kPowerups) rows += k.drawSlot == draw;
    if (rows != 1) return false;
  }
  return true;
}
static_assert(drawsOnce(), "each item draw lays one power-up");

}  // namespace

const std::array<PowerupKind, kPowerupCount>& Powerups() { return kPowerups; }

// No search and no range check: the id must be one of the enumerators, 0 to 7.
const PowerupKind& PowerupOf(Powerup id) { return kPowerups[static_cast<size_t>(id)]; }

// Draw 0 gives DoubleCoins and 7 gives Hoverboard; 8 and above, or a negative draw, match no row
// and give nullptr.
const PowerupKind* PowerupForDraw(int draw) {
  for (const PowerupKind& k : kPowerups)
    if (k.drawSlot == draw) return &k;
  return nullptr;
}

// The whole tag must match, so "baycao" is never taken for "bay". OnTriggerEnter relies on nullptr
// for other tags to go on to its remaining cases.
const PowerupKind* PowerupByTag(std::string_view tag) {
  for (const PowerupKind& k : kPowerups)
    if (tag == k.tag) return &k;
  return nullptr;
}

}  // namespace game
