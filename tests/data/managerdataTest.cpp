/*
 * Checks how managerdata keeps the player's coins, items, characters and boards, using a real
 * SQLite save in a temporary directory. The fixture opens the store and makes it current, launch()
 * adds the component, and the tests compare its getters with what the store holds. The store's
 * commit and pending-write counts show when something was written, and reopen() plays the part of
 * the next launch. A store must be current before launch() and must stop being current before it
 * is freed. The last test closes everything first, so that a child process can write to the same
 * save.
 */
#include "data/managerdata.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempSaveDir.h"

namespace game {
namespace {

using Pairs = std::vector<std::pair<std::string, rr::StoreValue>>;
// The ends of the int range, where additions have to stop instead of wrapping round.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// What a first launch leaves in the store.
const Pairs kStartValues = {
    {"coin", 0},       {"coinmuving", 0},       {"fly", 0},       {"giay", 0},
    {"itemfly", 0},    {"key", 0},              {"magnet", 0},    {"nowcharacter", std::string("princess2")},
    {"nvchinh", 0},    {"nvgau", 0},            {"nvgirl", 0},    {"selectedvan", std::string("vanchinh")},
    {"setting", 1},    {"van", 0},              {"vancamap", 0},  {"vanchinh", 1},
    {"vantron", 0},    {"x2", 0},
};

class ManagerdataTest : public ::testing::Test {
 protected:
  // Log lines are captured instead of printed, because several tests compare them word for word.
  void SetUp() override {
    rr::Log::SetEchoToStderr(false);
    rr::Log::StartCapture();
    reopen();
  }
  // The order matters: the engine frees the component while its store still exists, then the
  // current pointer is cleared, and only then is the store freed, so nothing points at a dead
  // store.
  void TearDown() override {
    rr::Engine::Shutdown();
    rr::KeyValueStore::SetCurrent(nullptr);
    store.reset();
    rr::Log::StopCapture();
    rr::Log::SetEchoToStderr(true);
  }
  // Closes the store and opens the save file again, as the next launch does.
  void reopen() {
    rr::KeyValueStore::SetCurrent(nullptr);
    // Closed explicitly first; the assignment alone would open the new store while the old one
    // still held the file.
    store.reset();
    store = rr::SqliteStore::Open(tmp.dir());
    // A failed assertion leaves only this helper, not the calling test, and no store is current
    // after it.
    ASSERT_TRUE(store->persistent());
    rr::KeyValueStore::SetCurrent(store.get());
  }
  // Tests look at the store as soon as this returns, without running a frame, so the start-up
  // writes have to happen while the component is being added.
  managerdata& launch() { return rr::GameObject::Create("managerdata").AddComponent<managerdata>(); }
  // Copies the entries in the order the store lists them, which the expected lists must match:
  // sorted by key.
  Pairs stored() const {
    Pairs out;
    for (const auto& e : store->Entries()) out.emplace_back(e.key, e.value);
    return out;
  }

  // Declared before the store and so destroyed after it, which keeps the directory in place for as
  // long as the file may be open.
  rr::testing::TempSaveDir tmp;
  std::unique_ptr<rr::SqliteStore> store;
};

TEST_F(ManagerdataTest, AFirstLaunchCreatesExactlyTheStartKeysInOneCommit) {
  managerdata& data = launch();
  EXPECT_EQ(managerdata::manager, &data);
  EXPECT_EQ(stored(), kStartValues);
  // All 18 start values share one commit, so a launch that is cut short leaves either the whole
  // set or none of it.
  EXPECT_EQ(store->commits(), 1u);
  EXPECT_EQ(store->pendingWrites(), 0u);
  // Reading again through a new store proves that the values came from the file and not from
  // memory.
  reopen();
  EXPECT_EQ(stored(), kStartValues);
}

TEST_F(ManagerdataTest, ALaterLaunchKeepsEveryStoredValueAndAddsOnlyWhatIsMissing) {
  // An older save: some keys of the game with the player's values, one key of another component.
  store->SetInt("coin", 1234);
  // The start value of this key is 1. A stored 0 has to survive, so it is the key's absence, not a
  // zero value, that calls for a start value.
  store->SetInt("setting", 0);
  store->SetInt("vanchinh", 0);
  store->SetString("nowcharacter", "nvgirl");
  store->SetInt("hd", 1);
  store->Flush();
  reopen();
  launch();
  Pairs expected = kStartValues;
  for (auto& [key, value] : expected) {
    if (key == "coin") value = 1234;
    if (key == "setting" || key == "vanchinh") value = 0;
    if (key == "nowcharacter") value = std::string("nvgirl");
  }
  expected.emplace_back("hd", 1);
  // "hd" was appended at the end, but stored() lists by key, so the expectation has to be sorted
  // before comparing.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(stored(), expected);

  // A second launch on that writes nothing at all.
  rr::Engine::Shutdown();
  // A newly opened store counts its commits from zero, so the check below sees only what the
  // second launch does.
  reopen();
  launch();
  EXPECT_EQ(stored(), expected);
  EXPECT_EQ(store->commits(), 0u);
}

TEST_F(ManagerdataTest, TheInstanceIsClearedWhenFreedAndSetAgainByTheNextScene) {
  launch();
  rr::Engine::Shutdown();
  // The static pointer must not outlive the component, or the next scene could reach a freed
  // object through it.
  EXPECT_EQ(managerdata::manager, nullptr);
  managerdata& next = launch();
  EXPECT_EQ(managerdata::manager, &next);
}

// One call to try: `stored` is put under `key`, `add` is called with `argument`, and both the
// store and `get` must then give `expected`. `op` only labels a failure.
struct AddCase {
  const char* op;
  void (managerdata::*add)(int);
  int (managerdata::*get)() const;
  const char* key;
  int stored, argument, expected;
};

// Sums stop at a limit instead of wrapping: kMax - 10 plus 1000 stays at kMax. Item counts also
// stop at zero, so savevan(-1) on 0 keeps 0, while coins may go negative as far as kMin.
TEST_F(ManagerdataTest, AddOperationsAddTheArgumentAndFlushWithoutOverflowing) {
  const AddCase cases[] = {
      {"savecoin", &managerdata::savecoin, &managerdata::Getcoin, "coin", 1200, -500, 700},
      {"savecoin", &managerdata::savecoin, &managerdata::Getcoin, "coin", 0, 300, 300},
      {"savecoin", &managerdata::savecoin, &managerdata::Getcoin, "coin", kMax - 10, 1000, kMax},
      {"savecoin", &managerdata::savecoin, &managerdata::Getcoin, "coin", kMin + 10, -1000, kMin},
      {"savekey", &managerdata::savekey, &managerdata::getkey, "key", 3, 1, 4},
      {"savekey", &managerdata::savekey, &managerdata::getkey, "key", 2, -2, 0},
      {"savekey", &managerdata::savekey, &managerdata::getkey, "key", kMax, kMax, kMax},
      {"savevan", &managerdata::savevan, &managerdata::getvan, "van", 5, 3, 8},
      {"savevan", &managerdata::savevan, &managerdata::getvan, "van", 1, -1, 0},
      {"savevan", &managerdata::savevan, &managerdata::getvan, "van", 0, -1, 0},
      {"SaveFly", &managerdata::SaveFly, &managerdata::GetFly, "fly", 0, 1, 1},
      {"SaveFly", &managerdata::SaveFly, &managerdata::GetFly, "fly", 0, -1, 0},
      {"SaveDataItemFly", &managerdata::SaveDataItemFly, &managerdata::GetDataItemFly, "itemfly", 2, 1, 3},
      {"SaveDataItemGiay", &managerdata::SaveDataItemGiay, &managerdata::GetDataItemGiay, "giay", 0, 1, 1},
      {"SaveDataItemMagnet", &managerdata::SaveDataItemMagnet, &managerdata::GetDataItemMagnet, "magnet", 5, 1, 6},
      {"SaveDataItemX2", &managerdata::SaveDataItemX2, &managerdata::GetDataItemX2, "x2", kMax, 1, kMax},
  };
  managerdata& data = launch();
  for (const AddCase& c : cases) {
    SCOPED_TRACE(std::string(c.op) + "(" + std::to_string(c.argument) + ") on " + std::to_string(c.stored));
    store->SetInt(c.key, c.stored);
    // Flushed here so that the pending count checked below can only come from the operation
    // itself.
    store->Flush();
    // Restarting the capture drops lines from the launch and earlier cases; a sum within the
    // limits must log nothing at all.
    rr::Log::StartCapture();
    (data.*c.add)(c.argument);
    EXPECT_EQ(store->GetInt(c.key), c.expected);
    EXPECT_EQ((data.*c.get)(), c.expected);
    EXPECT_EQ(store->pendingWrites(), 0u);
    // The exact sum in 64 bits shows whether the result was limited. For savevan(-1) on 0 it is -1
    // against an expected 0, so the "below zero" message is due. For coins at kMin + 10 minus 1000
    // the message speaks of overflow instead, since a negative balance is allowed.
    const int64_t sum = int64_t{c.stored} + c.argument;
    if (sum != c.expected)
      EXPECT_TRUE(rr::Log::CapturedContains("\"" + std::string(c.key) + "\": " + std::to_string(c.stored) +
                                            " + " + std::to_string(c.argument) +
                                            (sum < 0 && std::string(c.key) != "coin" ? " would fall below zero"
                                                                                      : " would overflow") +
                                            "; kept at " + std::to_string(c.expected)));
    else
      EXPECT_TRUE(rr::Log::Captured().empty());
  }
}

TEST_F(ManagerdataTest, StoreOperationsReplaceTheValueAndFlush) {
  struct Case {
    void (managerdata::*set)(int);
    int (managerdata::*get)() const;
    const char* key;
    int value;
  } cases[] = {
      {&managerdata::savesetting, &managerdata::getsetting, "setting", 0},
      {&managerdata::Savevanchinh, &managerdata::Getvanchinh, "vanchinh", 0},
      {&managerdata::Savevantron, &managerdata::Getvantron, "vantron", 1},
      {&managerdata::Savevancamap, &managerdata::Getvancamap, "vancamap", 1},
      {&managerdata::SetCharacternvchinh, &managerdata::GetCharacternvchinh, "nvchinh", 1},
      {&managerdata::SetCharacternvgirl, &managerdata::GetCharacternvgirl, "nvgirl", 1},
      {&managerdata::SetCharacternvGau, &managerdata::GetCharacternvGau, "nvgau", 1},
      {&managerdata::Setprincess1, &managerdata::Getprincess1, "princess1", 1},
      {&managerdata::Setprincess2, &managerdata::Getprincess2, "princess2", 2},
      {&managerdata::Setprincess3, &managerdata::Getprincess3, "princess3", 3},
      {&managerdata::Setprincess4, &managerdata::Getprincess4, "princess4", 4},
  };
  managerdata& data = launch();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // No case writes 7, so a setter that does nothing fails as well.
    store->SetInt(c.key, 7);  // replaced, never added to
    store->Flush();
    (data.*c.set)(c.value);
    EXPECT_EQ(store->GetInt(c.key), c.value);
    EXPECT_EQ((data.*c.get)(), c.value);
    EXPECT_EQ(store->pendingWrites(), 0u);
  }
  // The 2 was left by Setprincess2 in the loop; no other key holds that value, so reading a wrong
  // one would show.
  EXPECT_EQ(data.Getcat(), 2);  // reads "princess2"

  data.Savevanuser("vantron");
  // Checked after each of the two calls, because a flush by the second would hide a missing one in
  // the first.
  EXPECT_EQ(store->pendingWrites(), 0u);
  data.Setnowcharacter("nvgau");
  EXPECT_EQ(store->pendingWrites(), 0u);
  EXPECT_EQ(data.Getvanuser(), "vantron");
  EXPECT_EQ(data.Getnowcharacter(), "nvgau");

  // The caller names the key here, so this overwrites the same entry that Getcoin reads.
  data.SetSelection("coin", 55);
  EXPECT_EQ(data.GetSelection("coin"), 55);
  EXPECT_EQ(data.Getcoin(), 55);
  EXPECT_EQ(store->pendingWrites(), 0u);
}

TEST_F(ManagerdataTest, KeysNobodyCreatedReadAsZeroOrEmpty) {
  managerdata& data = launch();
  EXPECT_EQ(data.Getprincess1(), 0);
  EXPECT_EQ(data.Getcat(), 0);
  EXPECT_EQ(data.GetSelection("hd"), 0);
  // Reading a missing key must not create it.
  EXPECT_FALSE(store->HasKey("hd"));
  store->SetInt("nowcharacter", 3);  // a number where a name belongs
  // A value of the wrong type reads as empty; it is not turned into the text "3".
  EXPECT_EQ(data.Getnowcharacter(), "");
}

TEST_F(ManagerdataTest, TheBestScoreKeepsTheMaximumAndWritesOnlyAGreaterOne) {
  const struct {
    int stored, score, expected;
    bool flushes;
  } cases[] = {{80, 50, 80, false}, {80, 80, 80, false}, {80, 81, 81, true}, {0, kMax, kMax, true}};
  managerdata& data = launch();
  for (const auto& c : cases) {
    SCOPED_TRACE("savemuving(" + std::to_string(c.score) + ") on " + std::to_string(c.stored));
    store->SetInt("coinmuving", c.stored);
    store->Flush();
    // This write is a probe. A flush commits everything waiting, so the count drops to 0 if
    // savemuving flushed and stays at 1 if it did not. With 80 stored, a score of 80 leaves it
    // waiting and 81 takes it along.
    store->SetInt("unflushed", store->GetInt("unflushed") + 1);  // a write waiting for someone's flush
    data.savemuving(c.score);
    EXPECT_EQ(data.getmuving(), c.expected);
    EXPECT_EQ(store->pendingWrites(), c.flushes ? 0u : 1u);
  }
}

TEST_F(ManagerdataTest, UpgradePrices) {
  // Levels 0 to 5 have a price and everything outside gives 0. The extreme ints make sure that the
  // range is checked before a level is used.
  const std::pair<int, int> prices[] = {{-1, 0},    {0, 500},      {1, 1500}, {2, 3000},  {3, 10000},
                                        {4, 30000}, {5, 100000},   {6, 0},    {kMin, 0},  {kMax, 0}};
  managerdata& data = launch();
  for (const auto& [level, price] : prices) EXPECT_EQ(data.Getprice(level), price) << "level " << level;
}

TEST_F(ManagerdataTest, TheGirlAccessorsLogTheirCalls) {
  managerdata& data = launch();
  // Restarted after the launch so that the list holds only these two calls; comparing it whole
  // also fixes their order and rules out extra lines.
  rr::Log::StartCapture();
  data.SetCharacternvgirl(1);
  EXPECT_EQ(data.GetCharacternvgirl(), 1);
  EXPECT_EQ(rr::Log::Captured(), (std::vector<std::string>{"set girl", "get girl"}));
}

TEST_F(ManagerdataTest, EveryWriteIsInTheSaveFileTheMomentItReturns) {
  launch();
  // The launch above has put the start values in the file. Everything is then closed before the
  // fork, because an open SQLite connection must not be carried into a child process.
  rr::Engine::Shutdown();
  rr::KeyValueStore::SetCurrent(nullptr);
  store.reset();
  // A child launches, writes through every operation and dies without closing anything.
  const pid_t pid = fork();
  if (pid == 0) {
    // The child opens its own connection. Its results are judged by the parent from the file, so
    // it makes no test assertions.
    auto child = rr::SqliteStore::Open(tmp.dir());
    rr::KeyValueStore::SetCurrent(child.get());
    managerdata& d = launch();
    d.savecoin(300);
    d.savekey(2);
    d.savemuving(99);
    d.savevan(1);
    d.savesetting(0);
    d.SaveFly(1);
    d.SaveDataItemFly(1);
    d.SaveDataItemGiay(2);
    d.SaveDataItemMagnet(3);
    d.SaveDataItemX2(4);
    d.Savevanchinh(0);
    d.Savevantron(1);
    d.Savevancamap(1);
    d.Savevanuser("vancamap");
    d.SetCharacternvchinh(1);
    d.SetCharacternvgirl(1);
    d.SetCharacternvGau(1);
    d.Setnowcharacter("nvgau");
    d.Setprincess1(1);
    d.Setprincess4(4);
    d.SetSelection("extra", 5);
    // Ends the process without destructors or exit handlers: the store is not closed, TearDown
    // does not run and the temporary directory stays for the parent. Only what each call had
    // already committed can be found afterwards.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal stops the test here, before a half-written save is compared.
  ASSERT_TRUE(WIFEXITED(status));
  reopen();
  // The start values overlaid with the child's writes, sorted by key. Additions began at 0, so
  // coin is 300. "princess2" and "princess3" are absent because the child never set them and a
  // launch does not create them.
  const Pairs expected = {
      {"coin", 300},    {"coinmuving", 99},  {"extra", 5},      {"fly", 1},
      {"giay", 2},      {"itemfly", 1},      {"key", 2},        {"magnet", 3},
      {"nowcharacter", std::string("nvgau")}, {"nvchinh", 1},   {"nvgau", 1},
      {"nvgirl", 1},    {"princess1", 1},    {"princess4", 4},  {"selectedvan", std::string("vancamap")},
      {"setting", 0},   {"van", 1},          {"vancamap", 1},   {"vanchinh", 0},
      {"vantron", 1},   {"x2", 4},
  };
  EXPECT_EQ(stored(), expected);
}

}  // namespace
}  // namespace game
