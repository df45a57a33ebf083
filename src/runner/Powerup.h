#pragma once
// Every power-up the track lays, described once: the tag of its pickup, the track template it is
// copied from, the flag that says it is on, its meter on the HUD and how long that runs at each
// upgrade level, its row in the upgrades shop with the key its level is kept under, and the sound
// of taking it. The runner, the track, the run manager, the shop and the save all read these rows;
// what a power-up does to the runner stays with the runner.
//
// Adding a power-up: a row here (and its look in content/TrackTemplates.cpp), then its behaviour
// where the runner takes it (Playermuving::OnTriggerEnter).
#include <array>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Slider.h"

namespace game {

class Makesupway;
class Playermuving;
class Soundmanager;
class UImanager;

// In the order of the track's item templates.
enum class Powerup { Magnet, Jetpack, LongJetpack, Sneakers, DoubleCoins, Hoverboard, MysteryBox, Key };
inline constexpr int kPowerupCount = 8;

struct PowerupKind {
  Powerup id;
  const char* tag;                 // of the pickup lying on the track
  const char* templateName;        // the track's template: a pickup copied from it is named so
  rr::Prefab Makesupway::*prefab;  // the track generator's field holding that template
  bool* flag;                      // Manageritem's flag while it is on (nullptr: none)
  const char* flagName;            // that flag's name: the state dump's key, the runner's name for it

  // The meter on the HUD (nullptr: the power-up has none).
  rr::Ref<rr::ui::Slider> UImanager::*meter;
  rr::Ref<rr::GameObject> UImanager::*meterPanel;
  // Steps of 0.1 s the meter runs: `baseSteps` plus `stepsPerLevel` for each upgrade level.
  int baseSteps;
  int stepsPerLevel;
  // Picked up again while on: what the runner wears afresh once the meter restarts (nullptr: nothing).
  void (Playermuving::*rewear)();
  // The meter tests its flag as soon as it grows, not after the step's wait.
  bool testsBeforeWait;

  // The upgrade: the stored key of its level (nullptr: not upgraded) and its row in the shop.
  const char* levelKey;
  rr::Ref<rr::GameObject> UImanager::*shopRow;
  const char* shopTitle;  // what the shop's purchase question calls it

  // The proximity volumes wake its pickup as it comes near and take it away behind the runner.
  bool wokenNear;
  void (Soundmanager::*pickupSound)();
  // Which of the track's item draws lays it (a draw of kPowerupCount or more lays nothing).
  int drawSlot;

  // The meter's length at an upgrade level.
  int steps(int level) const { return baseSteps + stepsPerLevel * level; }
};

const std::array<PowerupKind, kPowerupCount>& Powerups();
const PowerupKind& PowerupOf(Powerup id);
// The power-up whose pickup carries this tag, or nullptr.
const PowerupKind* PowerupByTag(std::string_view tag);
// The power-up an item draw lays, or nullptr for a draw that lays nothing.
const PowerupKind* PowerupForDraw(int draw);

}  // namespace game
