#pragma once
// The player's saved values. This component is the only owner of the game's keys: at creation it
// adds the keys a fresh install lacks, with their start values, and it offers one read and one write
// per key. It keeps no values of its own: every read goes to the store, every write goes to the store
// and is flushed at once. Other components reach it through `managerdata::manager`.
//
// Purchases, prizes and the banking at game over wrap their writes in an rr::WriteGroup so that coins
// down and level up commit together (the flushes below then wait for the group's end).
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace rr {
class KeyValueStore;
}

namespace game {

enum class Powerup;

class managerdata : public rr::Component {
 public:
  // Set when the component is created; cleared when it is freed (a reload creates the next one).
  static managerdata* manager;

  ~managerdata() override;
  void Awake() override;

  // The saved values that shape how a run plays (coins, keys, levels, what is owned and chosen, the
  // tutorial's mark and the best score), which a run record carries: never the social log-in.
  static bool ShapesPlay(std::string_view key);

  // The start-up steps, in the order Awake runs them: each creates its missing keys.
  void loaddata();
  void loadatalvitem();
  void loaditemvan();
  void Datacharacter();

  // The "add" writes store the stored value plus the argument (a negative one spends) and flush.
  // A sum beyond 32 bits stays at the limit, and the hoverboard and head-start counts never go below
  // zero; either case is logged.
  int Getcoin() const;
  void savecoin(int coin);
  int getkey() const;
  void savekey(int value);
  int getmuving() const;
  // Keeps the best score: stores and flushes only a greater one.
  void savemuving(int maxmuving);
  // Mystery boxes paid for in the shop and not opened yet: the count lands with the payment, and a
  // box still owed when the game ends is opened at the next start.
  int GetBoxesOwed() const;
  void SaveBoxesOwed(int value);
  int getvan() const;
  void savevan(int value);
  int getsetting() const;
  void savesetting(int value);
  int GetFly() const;
  void SaveFly(int value);
  int GetDataItemFly() const;
  void SaveDataItemFly(int value);
  int GetDataItemGiay() const;
  void SaveDataItemGiay(int value);
  int GetDataItemMagnet() const;
  void SaveDataItemMagnet(int value);
  int GetDataItemX2() const;
  void SaveDataItemX2(int value);
  // The upgrade level of a power-up the shop upgrades (0 for one it does not), and its raise.
  int GetUpgradeLevel(Powerup id) const;
  void SaveUpgradeLevel(Powerup id, int value);

  // The rest replace the stored value and flush.
  int Getvanchinh() const;
  void Savevanchinh(int value);
  int Getvantron() const;
  void Savevantron(int value);
  int Getvancamap() const;
  void Savevancamap(int value);
  std::string Getvanuser() const;
  void Savevanuser(std::string_view value);
  int GetCharacternvchinh() const;
  void SetCharacternvchinh(int value);
  int GetCharacternvgirl() const;
  void SetCharacternvgirl(int value);
  int GetCharacternvGau() const;
  void SetCharacternvGau(int value);
  std::string Getnowcharacter() const;
  void Setnowcharacter(std::string_view value);
  int Getprincess1() const;
  void Setprincess1(int value);
  int Getprincess2() const;
  void Setprincess2(int value);
  int Getprincess3() const;
  void Setprincess3(int value);
  int Getprincess4() const;
  void Setprincess4(int value);
  int Getcat() const;
  int GetSelection(std::string_view name) const;
  void SetSelection(std::string_view name, int value);

  // Coins for the next upgrade level when the current level is `valuelv`: 500, 1500, 3000, 10000,
  // 30000, 100000 for levels 0 to 5, and 0 for any other level (a shop must refuse the top level
  // itself rather than sell it for nothing).
  int Getprice(int valuelv) const;

 private:
  static rr::KeyValueStore& store();
  static int read(std::string_view key);
  static void write(std::string_view key, int value);
  static void add(std::string_view key, int value, bool neverBelowZero);
  static void createMissing(std::string_view key, int start);
  static void createMissing(std::string_view key, std::string_view start);
};

}  // namespace game
