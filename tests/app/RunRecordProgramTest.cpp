// Launches recorded by the program, played back by --replay and proved by --verify, as the score
// service and a player's tools use them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/replay/RunRecord.h"
#include "platform/store/SqliteStore.h"

namespace {

struct Result {
  int code;
  std::string out;  // stdout
  std::string err;  // stderr
};

class RecordedLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("railrush-record-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  Result run(const std::string& args) const {
    const std::string cmd = std::string(RR_RAILRUSH_EXE) + " " + args + " 2>" + path("stderr.txt");
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
    const int status = pclose(pipe.release());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, read("stderr.txt")};
  }
  // The score of the last run the live launch kept, from its log.
  int lastKeptScore(const std::string& dataDir) const {
    std::ifstream log(path(dataDir) + "/railrush.log");
    const std::string kept = "run record kept: score ";
    int score = -1;
    for (std::string line; std::getline(log, line);)
      if (const size_t at = line.find(kept); at != std::string::npos) score = std::stoi(line.substr(at + kept.size()));
    return score;
  }
  // Records a launch headless that dies at once and lets the revive offer run out.
  std::string recordOneCrash() {
    write("crash.txt", "wait 32\npress btnplay\nwait 10\n");
    const Result live = run("--headless --seed 3 --script " + path("crash.txt") + " --data-dir " + path("crash") +
                            " --record " + path("crash.rec"));
    EXPECT_EQ(live.code, 0) << live.err;
    return read("crash.rec");
  }

  std::filesystem::path dir_;
};

struct Launch {
  const char* name;
  const char* script;  // from the start of the launch; the menu is up at 32 s
  const char* extra;   // more arguments of the live launch
  int keys;            // keys in the save before it
  bool endsARun;
};

// Every way a player's input reaches the game, and the flows between runs.
const Launch kLaunches[] = {
    {"crash and the offer runs out, with swipes, a double tap and a tap", "wait 32\npress btnplay\nwait 1.5\nswipe left\n"
     "frames 3\nswipe right\ndouble-tap\ntap 100 200\nwait 10\n", "--seed 3", 0, true},
    {"a revive paid with a key, then a crash with none left",
     "wait 32\npress btnplay\nwait 5\npress btnusekey\nwait 30\n", "--seed 3", 1, true},
    {"a pause and a resume in the run", "wait 32\npress btnplay\nwait 4\npress BtnPause\nwait 2\npress btnresume\n"
     "wait 30\n", "--seed 3", 0, true},
    {"play again after the new best, and a second run",
     "wait 32\npress btnplay\nwait 7\npress btntapcontinue\nwait 3\npress Playagainshowhide\nwait 30\n", "--seed 3", 0,
     true},
    {"the bot plays, and takes a power-up", "", "--seed 5 --autoplay --seconds 60", 0, false},
};

TEST_F(RecordedLaunch, ReplaysToTheLiveStateAndProvesTheScoreOfItsRun) {
  for (const Launch& launch : kLaunches) {
    SCOPED_TRACE(launch.name);
    const std::string data = path("live");
    std::filesystem::remove_all(data);
    if (launch.keys) {
      std::filesystem::create_directories(data);
      auto save = rr::SqliteStore::Open(data);
      save->SetInt("key", launch.keys);
      save->Flush();
    }
    std::string script = launch.script;
    const bool bot = std::string(launch.extra).find("--autoplay") != std::string::npos;
    if (bot)
      for (int i = 0; i < 60; ++i) script += "wait 1\ndump\n";
    write("play.txt", script);
    const Result live = run("--headless " + std::string(launch.extra) + " --script " + path("play.txt") +
                            " --data-dir " + data + " --record " + path("live.rec") + " --state-out " +
                            path("live.json"));
    ASSERT_EQ(live.code, 0) << live.err;
    if (bot) {
      bool powered = false;
      std::istringstream lines(live.out);
      for (std::string line; std::getline(lines, line);) {
        const nlohmann::json flags = nlohmann::json::parse(line).value("powerups", nlohmann::json::object());
        for (const auto& [name, on] : flags.items()) powered = powered || on == true;
      }
      EXPECT_TRUE(powered) << "the bot was to take a power-up on the way";
    }

    const Result replay = run("--headless --replay " + path("live.rec") + " --state-out " + path("replay.json") +
                              " --record " + path("again.rec"));
    ASSERT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(read("replay.json"), read("live.json"));
    EXPECT_EQ(read("again.rec"), read("live.rec")) << "the replay takes the same inputs at the same frames";

    const Result verify = run("--verify " + path("live.rec"));
    if (launch.endsARun) {
      EXPECT_EQ(verify.code, 0) << verify.err;
      EXPECT_EQ(verify.out, "score " + std::to_string(lastKeptScore("live")) + "\n");
      EXPECT_GT(lastKeptScore("live"), 0);
    } else {
      EXPECT_EQ(verify.code, 3);
      EXPECT_NE(verify.err.find("holds no finished run"), std::string::npos) << verify.err;
    }
  }
}

TEST_F(RecordedLaunch, AKeyForTheReviveIsPartOfTheRecordAndTheReplayLeavesThePlayersSaveAlone) {
  // The saved keys shape the run: without the key, the same inputs end another way.
  auto save = rr::SqliteStore::Open(path("live"));
  save->SetInt("key", 1);
  save->Flush();
  save.reset();
  write("play.txt", "wait 32\npress btnplay\nwait 5\npress btnusekey\nwait 30\n");
  ASSERT_EQ(run("--headless --seed 3 --script " + path("play.txt") + " --data-dir " + path("live") + " --record " +
                path("live.rec"))
                .code,
            0);
  rr::RunRecord rec;
  std::string why;
  ASSERT_TRUE(rr::RunRecord::Decode(read("live.rec"), rec, why)) << why;
  const auto key = std::find_if(rec.store.begin(), rec.store.end(), [](const rr::StoreEntry& e) { return e.key == "key"; });
  ASSERT_NE(key, rec.store.end());
  EXPECT_EQ(std::get<int32_t>(key->value), 1);

  const auto files = [&] {
    std::string all;
    // Every file the live game keeps, the icons' folder included.
    for (const auto& f : std::filesystem::recursive_directory_iterator(path("live")))
      if (f.is_regular_file()) {
        const std::string name = std::filesystem::relative(f.path(), path("live")).string();
        all += name + ":" + read("live/" + name) + "\n";
      }
    return all;
  };
  const std::string before = files();
  const Result replay = run("--headless --data-dir " + path("live") + " --replay " + path("live.rec"));
  EXPECT_EQ(replay.code, 0) << replay.err;
  EXPECT_EQ(files(), before) << "a replay plays in a save of its own";
}

TEST_F(RecordedLaunch, VerifyRefusesForgedAndDamagedRecordsWithTheReason) {
  const std::string bytes = recordOneCrash();
  rr::RunRecord rec;
  std::string why;
  ASSERT_TRUE(rr::RunRecord::Decode(bytes, rec, why)) << why;
  ASSERT_TRUE(rec.hasRun());
  ASSERT_EQ(run("--verify " + path("crash.rec")).out, "score " + std::to_string(rec.runScore) + "\n");

  rr::RunRecord higher = rec;
  higher.runScore += 1000;
  rr::RunRecord earlier = rec;
  earlier.runEndFrame -= 60;
  rr::RunRecord noInput = rec;
  noInput.events.clear();
  rr::RunRecord addressed = rec;
  addressed.settings.emplace_back("social_endpoint", "http://127.0.0.1:9");
  rr::RunRecord otherVersion = rec;
  otherVersion.gameVersion = "railrush-0";
  std::string flipped = bytes;
  flipped[flipped.size() / 2] ^= 0x20;
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } forged[] = {
      {"a higher score", higher.Encode(),
       "ends with score " + std::to_string(rec.runScore) + ", not " + std::to_string(higher.runScore)},
      {"an earlier end", earlier.Encode(), "does not end at frame"},
      {"no inputs: the run never starts", noInput.Encode(), "does not end at frame"},
      {"another game version", otherVersion.Encode(), "game version"},
      {"a setting that does not shape play", addressed.Encode(), "\"social_endpoint\", which is not a setting"},
      {"a flipped bit", flipped, "damaged"},
      {"cut short", bytes.substr(0, bytes.size() - 9), "damaged"},
      {"not a record", "score 1000000\n", "not a Rail Rush run record"},
  };
  for (const auto& f : forged) {
    SCOPED_TRACE(f.name);
    write("forged.rec", f.bytes);
    const Result r = run("--verify " + path("forged.rec"));
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, "") << "no score for a run that is not one";
    EXPECT_NE(r.err.find(f.reason), std::string::npos) << r.err;
  }
  const Result missing = run("--verify " + path("nowhere.rec"));
  EXPECT_EQ(missing.code, 3);
  EXPECT_NE(missing.err.find("cannot read the run record"), std::string::npos) << missing.err;
}

}  // namespace
