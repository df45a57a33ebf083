// The session report plays a player's session and tells what it was like: ten minutes of one are
// played here by the program itself, and the table's figures must be those of a session that
// really went through the game's screens, the same for the same seed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string runSession(const std::string& dataDir, int seed) {
  const std::string cmd = std::string(RR_RAILRUSH_EXE) + " --session-report --seconds 600 --seed " +
                          std::to_string(seed) + " --data-dir " + dataDir + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  EXPECT_EQ(pclose(pipe.release()), 0) << out;
  return out;
}

TEST(SessionReport, TenMinutesOfAPlayersSessionGoThroughTheGamesScreens) {
  const auto dir = std::filesystem::temp_directory_path() / ("railrush-session-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string out = runSession((dir / "a").string(), 5);
  // | Hour | Runs | Interstitials | Longest wait (s) | Taps | Taps that changed nothing | Purchases | Coins per run |
  const size_t at = out.find("\n| 1 |");
  ASSERT_NE(at, std::string::npos) << out;
  std::vector<double> cells;
  std::istringstream row(out.substr(at + 1, out.find('\n', at + 1) - at - 1));
  for (std::string cell; std::getline(row, cell, '|');)
    if (cell.find_first_not_of(' ') != std::string::npos) cells.push_back(std::stod(cell));
  ASSERT_EQ(cells.size(), 8u) << out;
  const double runs = cells[1], interstitials = cells[2], taps = cells[4], perRun = cells[7];
  EXPECT_GE(runs, 2) << "the player's runs end, on the score panel or at home";
  EXPECT_GE(taps, 20) << "the player goes through the screens";
  EXPECT_LE(interstitials, 600 / 120 + 1) << "adverts are paced at one in two minutes at most";
  EXPECT_GE(perRun, 0) << "a run banks coins";
  EXPECT_NE(out.find("Goals:"), std::string::npos);

  EXPECT_EQ(runSession((dir / "b").string(), 5), out) << "the same seed plays the same session";
  std::filesystem::remove_all(dir);
}

}  // namespace
