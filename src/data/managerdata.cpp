/*
 * Maps named getters and setters onto integer and string entries of the current key-value store.
 * The integer accessors end in three private helpers: read, write, which replaces, and add, which
 * reads, sums, clamps and hands the result to write; the string entries go to the store directly.
 * Awake has to run before other components go through the static pointer, since it both publishes
 * the instance and fills in absent keys. The helpers are static and ask for the current store on
 * each call, so no reference to it is kept here.
 */
#include "data/managerdata.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/WriteGroup.h"
#include "runner/Powerup.h"

namespace game {

managerdata* managerdata::manager = nullptr;

// On a reload the next instance may already have taken the pointer in its Awake; clearing it
// without the test would then cut everyone off from the live one.
managerdata::~managerdata() {
  if (manager == this) manager = nullptr;
}

// Exact, case-sensitive match against a fixed list: "coin" gives true, "Coin" false. The list is
// separate from the start-up steps, so a new key that affects a run has to be added here by hand
// as well.
bool managerdata::ShapesPlay(std::string_view key) {
  static constexpr std::string_view kKeys[] = {
      "coin",     "key",    "coinmuving", "van",          "setting",   "fly",       "itemfly",   "giay",
      "magnet",   "x2",     "vanchinh",   "vantron",      "vancamap",  "selectedvan", "nvchinh", "nvgirl",
      "nvgau",    "nowcharacter", "princess1", "princess2", "princess3", "princess4", "hd",      "alowgetcoin"};
  for (const std::string_view k : kKeys)
    if (k == key) return true;
  return false;
}

void managerdata::Awake() {
  // A first launch writes all its keys in one commit.
  rr::WriteGroup group(store());
  loaddata();
  // The last instance to wake takes over the pointer, whether or not another one holds it.
  manager = this;
  loadatalvitem();
  loaditemvan();
  Datacharacter();
  store().Flush();
}

void managerdata::loaddata() {
  createMissing("key", 0);
  createMissing("coin", 0);
  createMissing("coinmuving", 0);
  createMissing("van", 0);
  // The one entry of this step that starts at 1. A stored 0 survives later launches, because only
  // an absent key is filled in.
  createMissing("setting", 1);
  createMissing("fly", 0);
}

void managerdata::loadatalvitem() {
  // A power-up without a level key is not upgradable and gets no entry; GetUpgradeLevel and
  // SaveUpgradeLevel make the same null test.
  for (const PowerupKind& kind : Powerups())
    if (kind.levelKey) createMissing(kind.levelKey, 0);
}

void managerdata::loaditemvan() {
  createMissing("vanchinh", 1);
  createMissing("vantron", 0);
  createMissing("vancamap", 0);
  // The text argument picks the string overload. The name stored is that of the one entry above
  // that starts at 1, so keep the two in step when changing either.
  createMissing("selectedvan", "vanchinh");
}

void managerdata::Datacharacter() {
  createMissing("nvchinh", 0);
  createMissing("nvgirl", 0);
  createMissing("nvgau", 0);
  createMissing("nowcharacter", "princess2");
}

int managerdata::Getcoin() const { return read("coin"); }
// The argument is a change, not a new balance: with 700 stored, savecoin(-500) leaves 200. The
// false flag allows a negative result, so with 200 stored the same call leaves -300; compare the
// price with Getcoin before spending.
void managerdata::savecoin(int coin) { add("coin", coin, false); }
int managerdata::getkey() const { return read("key"); }
void managerdata::savekey(int value) { add("key", value, false); }
int managerdata::getmuving() const { return read("coinmuving"); }

void managerdata::savemuving(int maxmuving) {
  if (read("coinmuving") < maxmuving) write("coinmuving", maxmuving);
}

// None of the start-up steps names this key, so until the first save the result is whatever the
// store's GetInt gives for a missing key.
int managerdata::GetBoxesOwed() const { return read("boxowed"); }
void managerdata::SaveBoxesOwed(int value) { add("boxowed", value, true); }

int managerdata::getvan() const { return read("van"); }
void managerdata::savevan(int value) { add("van", value, true); }
int managerdata::getsetting() const { return read("setting"); }
// Replaces the value, unlike the add-style setters around it: savesetting(0) stores 0, while
// savevan(0) leaves the count unchanged.
void managerdata::savesetting(int value) { write("setting", value); }
int managerdata::GetFly() const { return read("fly"); }
void managerdata::SaveFly(int value) { add("fly", value, true); }
int managerdata::GetDataItemFly() const { return GetUpgradeLevel(Powerup::LongJetpack); }
// Passes a raise, not a level: with level 2 stored, a value of 1 makes it 3. The three similar
// setters below work the same way.
void managerdata::SaveDataItemFly(int value) { SaveUpgradeLevel(Powerup::LongJetpack, value); }
int managerdata::GetDataItemGiay() const { return GetUpgradeLevel(Powerup::Sneakers); }
void managerdata::SaveDataItemGiay(int value) { SaveUpgradeLevel(Powerup::Sneakers, value); }
int managerdata::GetDataItemMagnet() const { return GetUpgradeLevel(Powerup::Magnet); }
void managerdata::SaveDataItemMagnet(int value) { SaveUpgradeLevel(Powerup::Magnet, value); }
int managerdata::GetDataItemX2() const { return GetUpgradeLevel(Powerup::DoubleCoins); }
void managerdata::SaveDataItemX2(int value) { SaveUpgradeLevel(Powerup::DoubleCoins, value); }

int managerdata::GetUpgradeLevel(Powerup id) const {
  const char* key = PowerupOf(id).levelKey;
  return key ? read(key) : 0;
}

void managerdata::SaveUpgradeLevel(Powerup id, int value) {
  // For a power-up without a level key the raise is dropped silently, matching the 0 that
  // GetUpgradeLevel reports for it.
  if (const char* key = PowerupOf(id).levelKey) add(key, value, false);
}

int managerdata::Getvanchinh() const { return read("vanchinh"); }
void managerdata::Savevanchinh(int value) { write("vanchinh", value); }
int managerdata::Getvantron() const { return read("vantron"); }
void managerdata::Savevantron(int value) { write("vantron", value); }
int managerdata::Getvancamap() const { return read("vancamap"); }
void managerdata::Savevancamap(int value) { write("vancamap", value); }

std::string managerdata::Getvanuser() const { return store().GetString("selectedvan"); }

void managerdata::Savevanuser(std::string_view value) {
  // Bypasses write, which takes only integers, so the flush has to be repeated here.
  store().SetString("selectedvan", value);
  store().Flush();
}

int managerdata::GetCharacternvchinh() const { return read("nvchinh"); }
void managerdata::SetCharacternvchinh(int value) { write("nvchinh", value); }

int managerdata::GetCharacternvgirl() const {
  rr::Log::Info("get girl");
  return read("nvgirl");
}

void managerdata::SetCharacternvgirl(int value) {
  rr::Log::Info("set girl");
  write("nvgirl", value);
}

int managerdata::GetCharacternvGau() const { return read("nvgau"); }
void managerdata::SetCharacternvGau(int value) { write("nvgau", value); }

std::string managerdata::Getnowcharacter() const { return store().GetString("nowcharacter"); }

void managerdata::Setnowcharacter(std::string_view value) {
  store().SetString("nowcharacter", value);
  store().Flush();
}

int managerdata::Getprincess1() const { return read("princess1"); }
void managerdata::Setprincess1(int value) { write("princess1", value); }
int managerdata::Getprincess2() const { return read("princess2"); }
void managerdata::Setprincess2(int value) { write("princess2", value); }
int managerdata::Getprincess3() const { return read("princess3"); }
void managerdata::Setprincess3(int value) { write("princess3", value); }
int managerdata::Getprincess4() const { return read("princess4"); }
void managerdata::Setprincess4(int value) { write("princess4", value); }
int managerdata::Getcat() const { return read("princess2"); }
int managerdata::GetSelection(std::string_view name) const { return read(name); }
// The name is used as the raw store key with no check against known ones, so passing "coin" would
// replace the coin balance.
void managerdata::SetSelection(std::string_view name, int value) { write(name, value); }

int managerdata::Getprice(int valuelv) const {
  static constexpr int kPrices[] = {500, 1500, 3000, 10000, 30000, 100000};
  // Both ends are tested before indexing: level 2 gives 3000, while -1 and 6 give 0. The cast
  // keeps the comparison between signed values.
  if (valuelv < 0 || valuelv >= static_cast<int>(std::size(kPrices))) return 0;
  return kPrices[valuelv];
}

rr::KeyValueStore& managerdata::store() { return rr::KeyValueStore::Current(); }

int managerdata::read(std::string_view key) { return store().GetInt(key); }

void managerdata::write(std::string_view key, int value) {
  store().SetInt(key, value);
  store().Flush();
}

// Clamps instead of wrapping. With 2147483000 stored, adding 1000 gives 2147484000, which is kept
// at 2147483647; with 2 stored and neverBelowZero set, adding -3 gives -1, which is kept at 0.
void managerdata::add(std::string_view key, int value, bool neverBelowZero) {
  const int64_t stored = read(key);
  // stored is 64 bits wide, so this addition cannot overflow for any two 32-bit values.
  const int64_t sum = stored + value;
  const int64_t lowest = neverBelowZero ? 0 : std::numeric_limits<int32_t>::min();
  const int64_t highest = std::numeric_limits<int32_t>::max();
  const int64_t kept = sum < lowest ? lowest : (sum > highest ? highest : sum);
  if (kept != sum)
    rr::Log::Warning("\"" + std::string(key) + "\": " + std::to_string(stored) + " + " + std::to_string(value) +
                     (neverBelowZero && sum < 0 ? " would fall below zero" : " would overflow") + "; kept at " +
                     std::to_string(kept));
  // kept already lies within the 32-bit limits, so the cast loses nothing. The write happens even
  // when the sum was clamped.
  write(key, static_cast<int>(kept));
}

void managerdata::createMissing(std::string_view key, int start) {
  // Tests for presence, not for value, so a count the player has spent down to 0 is not reset to
  // its start value.
  if (!store().HasKey(key)) write(key, start);
}

void managerdata::createMissing(std::string_view key, std::string_view start) {
  if (store().HasKey(key)) return;
  store().SetString(key, start);
  store().Flush();
}

}  // namespace game
