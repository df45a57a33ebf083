// The program as a player's tools use it: the headless run, scripts and the state file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <spng.h>

#include "platform/store/SqliteStore.h"

namespace {

// Each test launches the built executable as a child process, often several times, and judges it
// by its exit code, its merged output and the files it leaves. run() does the launch and hands
// back a Result; the Program fixture supplies a scratch directory that holds the scripts, saves
// and state files of one test. dumpedFrames() and statsLines() pick the state and stats lines out
// of the mixed output, and readPng() decodes a screenshot for pixel checks. Scripts and saves have
// to be on disk before the launch that uses them, and result files are read after run() has
// returned.
struct Result {
  int code;
  std::string out;
};

// Blocks until the program closes its output and exits. The command goes through the shell, so
// args are split at spaces, and stderr is folded into stdout so that error messages can be
// searched in out as well.
Result run(const std::string& args) {
  const std::string cmd = std::string(RR_RAILRUSH_EXE) + " " + args + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  // The exit status is needed, so the pipe is released from its owner and closed by hand; leaving
  // it owned would close it a second time. A program ended by a signal has no exit code and yields
  // -1, which no test expects.
  const int status = pclose(pipe.release());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The "frame" of every state line in the output, in order.
std::vector<uint64_t> dumpedFrames(const std::string& out) {
  std::vector<uint64_t> frames;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') frames.push_back(nlohmann::json::parse(line).at("frame").get<uint64_t>());
  return frames;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time in separate
    // processes out of each other's saves.
    dir_ = std::filesystem::temp_directory_path() /
           ("railrush-program-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and a
  // program started next sees the whole text. An existing file of that name is replaced.
  void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
  // A missing file reads as an empty string, the same as an empty one, so callers that compare two
  // files also need to check that there is something in them.
  std::string read(const std::string& name) const {
    std::ifstream in(path(name));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

TEST_F(Program, TheSameSeedAndScriptGiveByteIdenticalState) {
  // The first 16 s pass in the loading scene; the seed shows in the game scene after it.
  write("play.txt", "wait 16\nwait 1.5\nswipe left\nframes 10\ndouble-tap\ntap 100 200\nwait 2\n");
  // Each run starts from a fresh install: the save is part of the state.
  const std::string common = "--headless --seed 1234 --script " + path("play.txt");
  ASSERT_EQ(run(common + " --data-dir " + path("a") + " --state-out " + path("a.json")).code, 0);
  ASSERT_EQ(run(common + " --data-dir " + path("b") + " --state-out " + path("b.json")).code, 0);
  const std::string a = read("a.json");
  // Two launches that wrote no state would compare equal below, so the first state must hold
  // something.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, read("b.json"));
  EXPECT_NE(a.find("\"frame\":"), std::string::npos);
  ASSERT_EQ(run("--headless --seed 99 --data-dir " + path("c") + " --script " + path("play.txt") +
                " --state-out " + path("c.json"))
                .code,
            0);
  EXPECT_NE(a, read("c.json")) << "another seed, another game";
}

TEST_F(Program, TheBotPlaysTheSameGameForTheSameSeed) {
  // Two minutes of game time: the loading scene, the menu, the opening stretch and the patterns.
  const std::string common = "--headless --autoplay --seconds 120 --seed 7";
  ASSERT_EQ(run(common + " --data-dir " + path("a") + " --state-out " + path("a.json")).code, 0);
  ASSERT_EQ(run(common + " --data-dir " + path("b") + " --state-out " + path("b.json")).code, 0);
  const std::string a = read("a.json");
  // Equal states would prove little if the bot had never started or had already crashed; the run
  // has to be in progress at the end of the two minutes.
  ASSERT_NE(a.find("\"isplay\":true"), std::string::npos) << "the bot is still running: " << a;
  EXPECT_EQ(a, read("b.json"));
}

TEST_F(Program, DumpWritesOneJsonLinePerCommandAndSecondsBoundTheRun) {
  write("dump.txt", "dump\nwait 1\ndump\n");
  const Result r = run("--headless --data-dir " + path("data") + " --script " + path("dump.txt"));
  ASSERT_EQ(r.code, 0) << r.out;
  // The first dump comes before any step, at frame 0, and "wait 1" advances 60 frames, so the
  // second reports 60.
  EXPECT_EQ(dumpedFrames(r.out), (std::vector<uint64_t>{0, 60})) << r.out;
  // "--state-out -" sends the final state to standard output, where dumpedFrames() finds it.
  // Frames count from the start of the launch even though the save directory is reused: 2 s is
  // frame 120, not 180.
  const Result bounded = run("--headless --seconds 2 --state-out - --data-dir " + path("data"));
  ASSERT_EQ(bounded.code, 0);
  EXPECT_EQ(dumpedFrames(bounded.out), (std::vector<uint64_t>{120})) << bounded.out;
}

TEST_F(Program, WaitRealHoldsTheScriptForSecondsOfTheClockAtAboutSixtyFrames) {
  // Headless, a game second passes in well under a clock second; on the clock the frames are paced.
  write("clock.txt", "wait 1\ndump\nwait-real 0.5\ndump\n");
  const auto start = std::chrono::steady_clock::now();
  const Result r = run("--headless --data-dir " + path("data") + " --script " + path("clock.txt"));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<uint64_t> frames = dumpedFrames(r.out);
  ASSERT_EQ(frames.size(), 2u) << r.out;
  // The measured time includes starting the program and the unpaced first second, so only a lower
  // bound can be asserted.
  EXPECT_GE(took, 0.5);
  EXPECT_GT(frames[1], frames[0]) << "the game steps while the script waits";
  // Half a second at 60 frames a second is 30 frames; the limit of 45 leaves room for uneven
  // pacing, while an unpaced wait would run far past it.
  EXPECT_LE(frames[1] - frames[0], 45u) << "paced at about 60 frames a second, not spun through";
}

TEST_F(Program, TapOnTapsWhereTheWidgetIsDrawnAndNamesTheLineOfABadOne) {
  // Past the loading screens to the menu (no full-screen advert), a tap on PLAY, then a tap on a
  // button the run does not show.
  write("taps.txt", "wait 32\ndump\ntap-on btnplay\nwait 1\ndump\ntap-on btnplay\n");
  const Result r = run("--headless --set house_ad_fill_rate=0 --data-dir " + path("data") + " --script " + path("taps.txt"));
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("taps.txt:6: tap-on btnplay: 'btnplay' is hidden"), std::string::npos) << r.out;
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') dumps.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(dumps.size(), 2u) << r.out;
  // Without this flag the checks inside the loop would pass unnoticed when the button is absent
  // from the list, since none of them would run.
  bool listed = false;
  for (const auto& w : dumps[0]["widgets"])
    if (w["name"] == "btnplay") {
      listed = true;
      EXPECT_EQ(w["top"], "btnplay");
      EXPECT_EQ(w["canvas"], "Canvas");
      EXPECT_EQ(w["rect"].size(), 4u);
    }
  EXPECT_TRUE(listed) << dumps[0]["widgets"].dump();
  const auto panels = dumps[1]["panels"];
  EXPECT_EQ(std::find(panels.begin(), panels.end(), "panelmain"), panels.end()) << "the tap started a run: " << panels;
}

// The "stats" lines of --stats-every, as name -> number, one map a line.
std::vector<std::map<std::string, double>> statsLines(const std::string& out) {
  std::vector<std::map<std::string, double>> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("stats ", 0) != 0) continue;
    std::map<std::string, double> fields;
    // The number starts after the six characters of "stats "; stod stops at the first character
    // that cannot belong to it.
    fields["at"] = std::stod(line.substr(6));
    std::istringstream rest(line.substr(line.find(':') + 1));
    for (std::string name, value; rest >> name >> value;) {
      fields[name] = std::stod(value);
      // A comma directly after the number ends the field: "120," gives 120 and the next word is a
      // name. In "12.5 MiB," the number has no comma and a space follows, so the unit is read into
      // value and dropped; otherwise it would be taken for the next name.
      if (value.back() != ',' && rest.peek() == ' ') rest >> value;  // a unit: "MiB,"
    }
    lines.push_back(fields);
  }
  return lines;
}

TEST_F(Program, StatsEveryPrintsLiveCountsEachPeriodOfGameTime) {
  // The loading scene hands over to the menu at 16 s; the bot then starts a run.
  const Result r = run("--headless --autoplay --seed 3 --seconds 90 --stats-every 30 --data-dir " + path("data"));
  ASSERT_EQ(r.code, 0) << r.out;
  auto lines = statsLines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  for (size_t i = 0; i < lines.size(); ++i) {
    auto& l = lines[i];
    // 90 s at a period of 30 s gives three lines, at 30, 60 and 90: index 0 maps to 30 * 1.
    EXPECT_DOUBLE_EQ(l["at"], 30.0 * static_cast<double>(i + 1)) << r.out;
    // Indexing a map adds a missing name with the value 0, so a field that was not printed fails
    // this check too.
    for (const char* name : {"objects", "components", "bodies", "colliders", "blocks", "heap", "rss", "peak"})
      EXPECT_GT(l[name], 0) << name << "\n" << r.out;
    EXPECT_GE(l["components"], l["objects"]) << r.out;
    EXPECT_GE(l["peak"], l["rss"]) << r.out;
    // Runs and deaths may rightly be 0 in an early line, so their presence is tested with count()
    // instead of their value.
    ASSERT_TRUE(l.count("runs") && l.count("deaths")) << r.out;
  }
  EXPECT_GE(lines.back()["runs"], 1) << "the bot has pressed play by 90 s\n" << r.out;
  EXPECT_GE(lines.back()["peak"], lines.front()["peak"]) << r.out;

  // Without the bot there is nothing to count runs by; a short period over a window of frames.
  const Result quiet = run("--headless --frames 60 --stats-every 0.25 --data-dir " + path("data"));
  ASSERT_EQ(quiet.code, 0) << quiet.out;
  // 60 frames are one game second, and a period of 0.25 s is 15 frames, so the lines fall at 0.25,
  // 0.5, 0.75 and 1.0.
  auto quarter = statsLines(quiet.out);
  ASSERT_EQ(quarter.size(), 4u) << quiet.out;
  EXPECT_DOUBLE_EQ(quarter.back()["at"], 1.0);
  EXPECT_EQ(quarter.back().count("runs"), 0u) << quiet.out;
}

TEST_F(Program, BadArgumentsAndScriptLinesAreNamedAndExitWithTwo) {
  struct Case {
    std::string script;  // empty: no script
    std::string args;
    std::string mentions;
  };
  // For script cases ":2:" is the number of the faulty line, which shows that the valid line
  // before it was accepted. The numbers include 18446744073709551615, the largest 64-bit unsigned
  // value, and 1e400, which is beyond the range of a double.
  const Case cases[] = {
      {"", "--frames ten", "--frames"},
      {"", "--seconds -3", "--seconds"},
      {"", "--no-such-option", "--no-such-option"},
      {"", "--screenshot shot.png", "--at"},
      {"", "--stats-every 0", "--stats-every"},
      {"", "--stats-every -60", "--stats-every"},
      {"", "--stats-every soon", "--stats-every"},
      {"", "--window 1280", "--window"},
      {"", "--window 100x100", "--window"},
      {"", "--window 1280x720x3", "--window"},
      {"", "--show-frames 10:20", "--replay"},
      {"", "--replay none.rec --show-frames 30:20", "FROM:TO"},
      {"", "--replay none.rec --show-frames 0:20", "FROM:TO"},
      {"", "--window-at 10", "--window-at"},
      {"", "--session-report --autoplay", "--autoplay"},
      {"", "--stats-every 1e-300", "at least"},
      {"", "--stats-every 1e-9", "at least"},
      {"wait 1\nswipe sideways\n", "", ":2:"},
      {"wait 1\nframes 1e30\n", "", ":2:"},
      {"frames 18446744073709551615\n", "", ":1:"},
      {"frames 1e400\n", "", ":1:"},
      {"wait 1e300\n", "", ":1:"},
      {"wait 1\nwait-real 1e9\n", "", "wait-real SECONDS"},
      {"wait-real -1\n", "", ":1:"},
      {"jump\n", "", ":1:"},
      {"frames 2.5\n", "", "whole number"},
      {"tap 10\n", "", "tap X Y"},
      {"tap-on\n", "", "tap-on WIDGET-NAME"},
  };
  for (const Case& c : cases) {
    std::string args = "--headless --data-dir " + path("data") + " " + c.args;
    // Command-line cases get no --script at all, so the bad argument is the only thing to complain
    // about. Script cases overwrite the same bad.txt in turn.
    if (!c.script.empty()) {
      write("bad.txt", c.script);
      args += " --script " + path("bad.txt");
    }
    const Result r = run(args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
  }
  const Result help = run("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"--headless", "--seconds", "--frames", "--seed", "--data-dir", "--script", "--state-out",
                             "--stats", "--stats-every", "--screenshot", "--at"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}


// A PNG file's pixels, RGBA, top row first; empty when it cannot be read.
std::vector<uint8_t> readPng(const std::string& file, int& w, int& h) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The decoder reads from bytes without copying it, so bytes is declared first and outlives the
  // context.
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
  spng_ihdr ihdr{};
  size_t size = 0;
  // The spng calls return nonzero on failure. The size asked for is that of the decoded RGBA
  // picture, four bytes a pixel, so 1280 by 720 needs 3,686,400 bytes.
  if (spng_get_ihdr(ctx.get(), &ihdr) || spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) return {};
  std::vector<uint8_t> rgba(size);
  if (spng_decode_image(ctx.get(), rgba.data(), size, SPNG_FMT_RGBA8, 0)) return {};
  w = static_cast<int>(ihdr.width), h = static_cast<int>(ihdr.height);
  return rgba;
}

// In a window the save opens beside the window's making: the first frame still shows the loading
// screen, and the game reads the player's save before anything uses it and leaves it whole.
TEST_F(Program, AWindowReadsTheSaveBeforeItsFirstFrameShowsTheLoadingScreen) {
  {
    // The inner scope closes the store before the program opens the same save.
    std::unique_ptr<rr::SqliteStore> save = rr::SqliteStore::Open(path("data"));
    save->SetInt("coin", 4321);
    save->SetInt("coinmuving", 98765);
  }
  // The launched program inherits this variable and makes its window without a display. It is
  // removed before the first assertion, so a failure cannot leave it set for later tests.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const Result r = run("--data-dir " + path("data") + " --screenshot " + path("first.png") + " --at 0 --seconds 3 --state-out " +
                       path("state.json"));
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("first frame on screen"), std::string::npos) << r.out;
  const nlohmann::json state = nlohmann::json::parse(read("state.json"));
  EXPECT_EQ(state.at("store").at("coin"), 4321) << state.at("store");
  EXPECT_EQ(state.at("store").at("coinmuving"), 98765);
  const nlohmann::json& panels = state.at("panels");
  EXPECT_NE(std::find(panels.begin(), panels.end(), "panelmain"), panels.end()) << panels << ": the menu, after the loading";
  {
    // Opened again after the program has exited, this reads what is on disk, whereas the state
    // file shows what the game held in memory.
    std::unique_ptr<rr::SqliteStore> save = rr::SqliteStore::Open(path("data"));
    EXPECT_EQ(save->GetInt("coin"), 4321);
    EXPECT_EQ(save->GetInt("coinmuving"), 98765);
  }

  // The first frame: the loading screen's ground with its "0%" in white above the empty bar.
  int w = 0, h = 0;
  const std::vector<uint8_t> first = readPng(path("first.png"), w, h);
  ASSERT_EQ(w * h * 4, static_cast<int>(first.size())) << "no picture of the first frame";
  // Rows follow each other without padding, so a pixel starts at (y * w + x) * 4. In a picture
  // 1280 wide, x 640 and y 360 give byte 1,845,760.
  auto at = [&](int x, int y) { return &first[(static_cast<size_t>(y) * w + x) * 4]; };
  const uint8_t* ground = at(w / 2, h / 2);
  EXPECT_LT(ground[0] + ground[1] + ground[2], 200) << "the loading screen's dark ground";
  int white = 0;
  // Scans the middle fifth of the width between 70 and 78 percent of the height, scaled to the
  // picture's size. At 1280 by 720 that is x 512 to 767 and y 504 to 560. A pixel counts as white
  // when all three colours exceed 230.
  for (int y = h * 70 / 100; y < h * 78 / 100; ++y)
    for (int x = w * 40 / 100; x < w * 60 / 100; ++x) white += at(x, y)[0] > 230 && at(x, y)[1] > 230 && at(x, y)[2] > 230;
  EXPECT_GT(white, 50) << "the percentage over the bar";
}

}  // namespace
