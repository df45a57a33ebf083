// The game on a tiny disk that fills up, as a player meets it: three launches on one save, played
// through taps where the buttons are drawn. The first buys with room to spare; the second starts on
// a disk with no room left at all; the third comes after the player made room. Whatever a launch
// reported as saved (its state dump said "saved" with nothing waiting) is what the next one finds.
//
// The disk is a small tmpfs mounted in a mount namespace of its own (as root, or as a user namespace's
// root where the machine allows it); elsewhere, files are capped with a size limit instead. A disk that
// fills while the game runs is the running game's file size cap dropped to nothing (on a tmpfs, a
// write into room the WAL already has would still land, so which commit fails could not be told).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every state dump a launch printed.
std::vector<nlohmann::json> dumps(const fs::path& out) {
  std::vector<nlohmann::json> all;
  std::istringstream lines(slurp(out));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') all.push_back(nlohmann::json::parse(line));
  return all;
}

// The store as the last dump that had all of it on disk showed it.
nlohmann::json lastSaved(const std::vector<nlohmann::json>& all) {
  nlohmann::json saved;
  for (const nlohmann::json& d : all)
    if (d["saving"]["state"] == "saved" && d["saving"]["unsaved"] == 0) saved = d["store"];
  return saved;
}

// How a child of this test gets a disk of its own.
enum class Disk { RootNamespace, UserNamespace, FileCap };

// RR_TINY_DISK=filecap takes the file cap even where a tmpfs could be mounted.
Disk availableDisk() {
  if (const char* forced = std::getenv("RR_TINY_DISK"); forced && std::string(forced) == "filecap") return Disk::FileCap;
  if (shell("unshare --mount sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' >/dev/null 2>&1") == 0)
    return Disk::RootNamespace;
  if (shell("unshare --user --map-root-user --mount sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' >/dev/null 2>&1") == 0)
    return Disk::UserNamespace;
  return Disk::FileCap;
}

class TinyDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("railrush-tinydisk-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "seed");
    fs::create_directories(dir_ / "disk");
    // A player with coins to spend.
    auto store = rr::SqliteStore::Open((dir_ / "seed").string());
    ASSERT_TRUE(store->persistent());
    store->SetInt("coin", 5000);
    store->SetInt("hd", 1);
    store->Flush();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void script(const std::string& name, const std::string& lines) { std::ofstream(dir_ / name) << lines; }

  // The three launches, each writing N.out (its dumps) and N.err; the disk's files are copied out
  // at the end. Returns the shell's status.
  int play(Disk disk) {
    const std::string game = std::string(RR_RAILRUSH_EXE) + " --headless --seed 3 --set house_ad_fill_rate=0";
    const std::string d = quoted(dir_.string());
    std::string sh = "set -u\nD=" + d + "\nM=\"$D/disk\"\n";
    if (disk == Disk::FileCap) {
      // No file of the second launch may grow: SIGXFSZ is ignored, so that writes fail as on a full disk.
      sh += "cp \"$D/seed/save.sqlite3\" \"$M/\"\n"
            "full() { trap '' XFSZ; prlimit --fsize=0 -- \"$@\"; trap - XFSZ; }\n"
            "fill() { :; }\nroom() { :; }\n";
    } else {
      sh += "mount -t tmpfs -o size=1m tmpfs \"$M\" || exit 90\n"
            "cp \"$D/seed/save.sqlite3\" \"$M/\"\n"
            "full() { \"$@\"; }\n"
            "fill() { dd if=/dev/zero of=\"$M/filler\" bs=4096 2>/dev/null; true; }\n"
            "room() { rm -f \"$M/filler\"; }\n";
    }
    // The game's output goes through pipes, which no disk or file cap limits.
    sh += "run() { n=$1; shift; { { \"$@\" --data-dir \"$M\" --script \"$D/$n.script\"; echo $? >\"$D/$n.rc\"; } "
          "2>&1 1>&3 | cat >\"$D/$n.err\"; } 3>&1 | cat >\"$D/$n.out\"; }\n"
          "run 1 " + game + "\n"
          "fill\n"
          "run 2 full " + game + "\n"
          "room\n"
          "run 3 " + game + "\n"
          "mkdir -p \"$D/after\"; cp \"$M\"/save.sqlite3* \"$D/after/\"\n";
    std::ofstream(dir_ / "launches.sh") << sh;
    const std::string prefix = disk == Disk::RootNamespace ? "unshare --mount "
                               : disk == Disk::UserNamespace ? "unshare --user --map-root-user --mount "
                                                             : "";
    return shell(prefix + "sh " + quoted((dir_ / "launches.sh").string()));
  }

  int rc(int n) { return std::stoi(slurp(dir_ / (std::to_string(n) + ".rc"))); }
  std::vector<nlohmann::json> out(int n) { return dumps(dir_ / (std::to_string(n) + ".out")); }
  std::string err(int n) { return slurp(dir_ / (std::to_string(n) + ".err")); }

  fs::path dir_;
};

// The keys a purchase changes, as a dump shows them (a key not there reads as 0, as the game reads it).
nlohmann::json bought(const nlohmann::json& store) {
  nlohmann::json j;
  for (const char* key : {"coin", "giay", "magnet", "boxowed"}) j[key] = store.value(key, 0);
  return j;
}

TEST_F(TinyDisk, WhatWasReportedSavedSurvivesAFullDiskAndAPurchaseThatCannotBeSavedIsNotMade) {
  // With room: sneakers, a magnet and a mystery box, the box left unopened.
  script("1.script",
         "wait 3\ndump\n"
         "tap-on btnopenshopinthemain\nwait 1\n"
         "tap-on imgSuperSneakers_buy\nwait 0.5\ndump\n"
         "tap-on imgSuperMagnet_buy\nwait 0.5\ndump\n"
         "tap-on MysteryBox_buy\nwait 0.5\ndump\n");
  // No room: the owed box opens at the start, then the player tries to buy again.
  script("2.script",
         "wait 3\ndump\n"
         "tap-on btnopenbox\nwait 2.5\ntap-on btnclosebox\nwait 1\n"
         "tap-on btnopenshopinthemain\nwait 1\n"
         "tap-on imgSuperSneakers_buy\nwait 0.5\ndump\n");
  // Room again: what the first launch saved, the box still owed.
  script("3.script", "wait 3\ndump\n");

  const Disk disk = availableDisk();
  RecordProperty("disk", disk == Disk::RootNamespace ? "tmpfs" : disk == Disk::UserNamespace ? "tmpfs (user namespace)" : "file cap");
  ASSERT_EQ(play(disk), 0);
  for (int n = 1; n <= 3; ++n) ASSERT_EQ(rc(n), 0) << "launch " << n << ":\n" << err(n);

  const auto first = out(1), second = out(2), third = out(3);
  ASSERT_EQ(first.size(), 4u);
  ASSERT_EQ(second.size(), 2u);
  ASSERT_EQ(third.size(), 1u);

  const nlohmann::json saved = bought(lastSaved(first));
  EXPECT_EQ(saved, (nlohmann::json{{"coin", 3500}, {"giay", 1}, {"magnet", 1}, {"boxowed", 1}}));

  // The full disk: the save's values are shown (nothing has changed yet, so all of it is still
  // saved), then the box's prize cannot be saved, the player is told, and nothing is bought.
  EXPECT_EQ(bought(second[0]["store"])["coin"], 3500) << "the coins saved are the coins shown";
  const nlohmann::json& afterTry = second[1];
  EXPECT_EQ(afterTry["store"].value("giay", 0), 1) << "a sneakers level that could not be saved was not sold";
  EXPECT_NE(afterTry["saving"]["state"], "saved");
  const std::string told = err(2);
  EXPECT_TRUE(told.find("THE SAVE FAILED") != std::string::npos ||
              told.find("progress was not saved") != std::string::npos)
      << "the exit says loudly what was not kept:\n" << told;

  // Room again: exactly what the first launch reported as saved, and the box is still owed (its
  // opening on the full disk could not be saved, so it opens again).
  EXPECT_EQ(third[0]["saving"]["state"], "saved");
  EXPECT_EQ(bought(third[0]["store"]), saved);
  const auto& panels = third[0]["panels"];
  EXPECT_NE(std::find(panels.begin(), panels.end(), "panelbox"), panels.end());

  // And the file itself holds it.
  auto store = rr::SqliteStore::Open((dir_ / "after").string());
  EXPECT_EQ(store->GetInt("coin"), 3500);
  EXPECT_EQ(store->GetInt("boxowed"), 1);
}

// The disk fills while the player is in the shop: the purchase before is kept, the one after is
// refused, a setting changed after waits in memory and the exit says loudly that it is lost; the next
// launch finds exactly what was last reported saved.
TEST_F(TinyDisk, ADiskThatFillsDuringPlayLosesNothingThatWasReportedSaved) {
  script("1.script",
         "wait 3\ntap-on btnopenshopinthemain\nwait 1\n"
         "tap-on imgSuperSneakers_buy\nwait 0.5\ndump\n"
         "wait-real 5\n"  // the disk fills meanwhile
         "tap-on imgSuperMagnet_buy\nwait 0.5\ndump\n"
         "tap-on btncloseshop\nwait 0.5\ntap-on btnsetinginthemain\nwait 0.5\ntap-on btnsound\nwait 0.5\ndump\n");
  script("2.script", "wait 3\ndump\n");
  const std::string game = std::string(RR_RAILRUSH_EXE) + " --headless --seed 3 --set house_ad_fill_rate=0";
  // The game runs with SIGXFSZ ignored, so that writes past the cap fail as on a full disk; its
  // output goes through pipes, which the cap does not reach. Once its first dump is out, its file
  // size cap drops to nothing.
  const std::string sh =
      "set -u\nD=" + quoted(dir_.string()) + "\nM=\"$D/disk\"\n"
      "cp \"$D/seed/save.sqlite3\" \"$M/\"\n"
      "mkfifo \"$D/o1\" \"$D/e1\"\n"
      "cat \"$D/o1\" >\"$D/1.out\" & cat \"$D/e1\" >\"$D/1.err\" &\n"
      "( trap '' XFSZ; exec " + game + " --data-dir \"$M\" --script \"$D/1.script\" >\"$D/o1\" 2>\"$D/e1\" ) &\n"
      "GAME=$!\n"
      "n=0; until grep -q '^{' \"$D/1.out\" 2>/dev/null; do n=$((n+1)); [ $n -gt 1200 ] && exit 91; sleep 0.05; done\n"
      "prlimit --pid $GAME --fsize=0 || exit 92\n"
      "wait $GAME; echo $? >\"$D/1.rc\"; wait\n"
      "{ " + game + " --data-dir \"$M\" --script \"$D/2.script\"; echo $? >\"$D/2.rc\"; } >\"$D/2.out\" 2>\"$D/2.err\"\n"
      "mkdir -p \"$D/after\"; cp \"$M\"/save.sqlite3 \"$M\"/save.sqlite3-wal \"$D/after/\" 2>/dev/null; true\n";
  std::ofstream(dir_ / "during.sh") << sh;
  ASSERT_EQ(shell("sh " + quoted((dir_ / "during.sh").string())), 0);
  ASSERT_EQ(rc(1), 0) << err(1);
  ASSERT_EQ(rc(2), 0) << err(2);
  const auto during = out(1), next = out(2);
  ASSERT_EQ(during.size(), 3u) << err(1);
  ASSERT_EQ(next.size(), 1u) << err(2);

  // With room: the sneakers are bought and saved.
  EXPECT_EQ(during[0]["saving"], (nlohmann::json{{"state", "saved"}, {"unsaved", 0}}));
  const nlohmann::json saved = during[0]["store"];
  EXPECT_EQ(saved.value("giay", 0), 1);
  // Full: the magnet cannot be saved, so it is not sold, and the player is told.
  EXPECT_EQ(bought(during[1]["store"]), bought(saved)) << "a purchase that could not be saved was made";
  EXPECT_EQ(during[1]["saving"]["state"], "failing");
  // The sound setting changes on screen and waits to be saved; the exit says it is lost.
  EXPECT_NE(during[2]["store"].value("setting", 1), saved.value("setting", 1));
  EXPECT_EQ(during[2]["saving"]["state"], "failing");
  EXPECT_GE(during[2]["saving"]["unsaved"], 1);
  const std::string told = err(1);
  EXPECT_NE(told.find("a purchase could not be saved"), std::string::npos) << told;
  EXPECT_NE(told.find("THE SAVE FAILED: 1 changes could not be written"), std::string::npos) << told;

  // The next launch, with room again: exactly what was last reported saved.
  EXPECT_EQ(next[0]["saving"]["state"], "saved");
  EXPECT_EQ(next[0]["store"], saved);
}

}  // namespace
