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


// Each line of a launch's dumps.
std::vector<nlohmann::json> Dumps(const std::string& out) {
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
  return dumps;
}

// Within a millimetre: where a body came to rest.
void ExpectSamePlace(const nlohmann::json& a, const nlohmann::json& b, const char* what) {
  ASSERT_EQ(a.size(), 3u) << what;
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i].get<double>(), b[i].get<double>(), 1e-3) << what << " axis " << i;
}

// "How did I die?" played by taps where the buttons are drawn: the crash, the score panel, the
// button twice, then play again and a revive paid with a key. The replay is a second game on the
// launch's record; its end must be this game's state, and this game must go on exactly as the
// same launch does without the button.
TEST_F(RecordedLaunch, HowDidIDieShowsTheCrashAgainAndLeavesThePanelAsItWas) {
  const auto play = [&](const std::string& name, bool watch) {
    const std::string data = path(name);
    std::filesystem::create_directories(data);
    {
      auto save = rr::SqliteStore::Open(data);
      save->SetInt("key", 3);
      save->SetInt("coinmuving", 1000000);  // a best out of reach: the run ends on the score panel
      save->SetInt("hd", 1);
      save->Flush();
    }
    const std::string tap = watch ? "tap-on btnhowdidIdie\n" : "";
    write(name + ".txt", "wait 32\ntap-on btnplay\nwait 12\ndump\n" + tap + "frames 3\ndump\n" + tap +
                             "frames 3\ndump\ntap-on Playagainshowhide\nwait 15.1\ntap-on btnusekey\nwait 1.5\ndump\n");
    const Result launch = run("--headless --seed 3 --script " + path(name + ".txt") + " --data-dir " + data);
    EXPECT_EQ(launch.code, 0) << launch.err;
    return Dumps(launch.out);
  };
  const std::vector<nlohmann::json> unwatched = play("unwatched", false);
  const std::vector<nlohmann::json> dumps = play("live", true);
  ASSERT_EQ(dumps.size(), 4u);
  ASSERT_EQ(unwatched.size(), 4u);
  const nlohmann::json& before = dumps[0];
  ASSERT_EQ(before["panels"], nlohmann::json::array({"panelcoin", "panellost"})) << before.dump();
  ASSERT_GT(lastKeptScore("live"), 0);

  // Both taps replayed the last seconds, and each replay ended where the game stood.
  std::ifstream log(path("live") + "/railrush.log");
  int asked = 0, matched = 0;
  for (std::string line; std::getline(log, line);) {
    asked += line.find("replaying the last seconds") != std::string::npos;
    matched += line.find("the replay of the last seconds ended where this game is") != std::string::npos;
    EXPECT_EQ(line.find("ended elsewhere"), std::string::npos) << line;
  }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(matched, 2);
  // The replay's own end: the runner stopped by the same obstacle at the same place, the guard
  // beside it, the panel and the run's figures as in this game.
  std::ifstream replayed(path("live") + "/watch-again-state.json");
  ASSERT_TRUE(replayed) << "the replay wrote no state";
  const nlohmann::json end = nlohmann::json::parse(replayed);
  ExpectSamePlace(end["runner"]["position"], before["runner"]["position"], "runner");
  ExpectSamePlace(end["chaser"]["position"], before["chaser"]["position"], "guard");
  for (const char* key : {"flow", "panels", "powerups"}) EXPECT_EQ(end[key], before[key]) << key;
  EXPECT_FALSE(std::filesystem::exists(path("live") + "/watch-again.rec")) << "the scratch record is left behind";

  // Back on the panel as it was, after one watch and after two, and on through the next run:
  // every figure, the offer's state and the save are what they are in the launch that never
  // watched, frame for frame (nothing saved, paid or counted twice, no step taken meanwhile).
  for (size_t i = 0; i < dumps.size(); ++i) EXPECT_EQ(dumps[i], unwatched[i]) << "dump " << i;
  EXPECT_EQ(dumps[1]["panels"], before["panels"]);
  EXPECT_EQ(dumps[2]["store"], before["store"]);

  // A revive in the next run still takes its key and gives the run back.
  const nlohmann::json& revived = dumps[3];
  EXPECT_TRUE(revived["runner"]["isplay"].get<bool>()) << revived.dump();
  EXPECT_EQ(revived["store"]["key"].get<int>(), before["store"]["key"].get<int>() - 1);
  EXPECT_EQ(revived["flow"]["checkthedie"].get<int>(), 1);
}

// A pause in the last seconds before the crash: "How did I die?" still shows six seconds of play,
// reaching back past the pause by its length, and the replay in a window runs the frames in which
// the game stood still unseen (no pause panel, no frozen picture, no countdown on the way).
TEST_F(RecordedLaunch, HowDidIDieShowsSixSecondsOfPlayAndRunsAPauseInThemUnseen) {
  {
    auto save = rr::SqliteStore::Open(path("live"));
    save->SetInt("key", 3);
    save->SetInt("coinmuving", 1000000);  // the run ends on the score panel
    save->SetInt("hd", 1);
    save->Flush();
  }
  write("pause.txt", "wait 32\ntap-on btnplay\nwait 4\npress BtnPause\nwait 2\npress btnresume\nwait 12\n"
                     "tap-on btnhowdidIdie\nframes 3\n");
  const Result live = run("--headless --seed 3 --script " + path("pause.txt") + " --data-dir " + path("live") +
                          " --record " + path("pause.rec"));
  ASSERT_EQ(live.code, 0) << live.err;
  uint64_t from = 0, to = 0;
  {
    std::ifstream log(path("live") + "/railrush.log");
    const std::string asked = "replaying the last seconds: frames ";
    for (std::string line; std::getline(log, line);)
      if (const size_t at = line.find(asked); at != std::string::npos)
        std::sscanf(line.c_str() + at + asked.size(), "%lu to %lu", &from, &to);
  }
  ASSERT_GT(to, from) << "the button asked for no replay";
  const uint64_t crash = to - 45;

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const Result shown = run("--replay " + path("pause.rec") + " --show-frames " + std::to_string(from) + ":" +
                           std::to_string(to) + " --data-dir " + path("shown"));
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_EQ(shown.code, 0) << shown.err;
  uint64_t shownTo = 0, still = 0;
  {
    std::istringstream log(shown.out + shown.err);
    const std::string done = "replay: shown up to frame ";
    for (std::string line; std::getline(log, line);)
      if (const size_t at = line.find(done); at != std::string::npos)
        std::sscanf(line.c_str() + at + done.size(), "%lu, %lu", &shownTo, &still);
  }
  EXPECT_EQ(shownTo, to);
  // The pause and its countdown lasted seconds, all of them in the span and none of them shown.
  EXPECT_GT(still, 120u) << "frames " << from << " to " << to;
  // What is shown before the crash is six seconds of play and the frame before them, to the frame.
  EXPECT_EQ(crash - from + 1 - still, 6u * 60 + 1) << "frames " << from << " to " << to << ", " << still << " still";
}

}  // namespace
