// The game killed at any moment (kill -9) while it moves coins from one key to another in write groups:
// afterwards the save opens cleanly and holds exactly the coins it started with.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempSaveDir.h"
#include "platform/store/WriteGroup.h"

namespace rr {
namespace {

using rr::testing::TempSaveDir;

constexpr int32_t kTotal = 1'000'000;
constexpr int32_t kMove = 7;

// The child: creates the keys in one group if missing, then moves kMove coins per group until killed,
// flushing after each write as the game's accessors do. After each group it reports the number of
// moves committed down `report`.
[[noreturn]] void moveCoinsForever(const std::string& dir, SqliteStore::DiskSync sync, int report) {
  auto store = SqliteStore::Open(dir, sync);
  if (!store->persistent()) _exit(2);
  {
    WriteGroup group(*store);
    if (!store->HasKey("moves")) {
      store->SetInt("from", kTotal);
      store->Flush();
      store->SetInt("to", 0);
      store->Flush();
      store->SetInt("moves", 0);
      store->Flush();
    }
  }
  for (;;) {
    {
      WriteGroup group(*store);
      store->SetInt("from", store->GetInt("from") - kMove);
      store->Flush();
      store->SetInt("to", store->GetInt("to") + kMove);
      store->Flush();
      store->SetInt("moves", store->GetInt("moves") + 1);
      store->Flush();
    }
    const int32_t committed = store->GetInt("moves");
    if (write(report, &committed, sizeof committed) != sizeof committed) _exit(3);
  }
}

// The last count the child reported before it died, or -1.
int32_t lastReported(int fd) {
  int32_t last = -1, value = 0;
  while (read(fd, &value, sizeof value) == sizeof value) last = value;
  return last;
}

// Both settings keep every commit when the game is killed; they differ only on a power cut.
class StoreCrash : public ::testing::TestWithParam<SqliteStore::DiskSync> {};

TEST_P(StoreCrash, GroupedMovesSurviveKillsAtAnyMoment) {
  TempSaveDir tmp;
  Log::SetEchoToStderr(false);
  const auto seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pauseMicros(0, 15000);
  // About a second and a quarter of kills; on a loaded machine (a sanitizer build, a busy CI) it goes
  // on until enough kills have landed after a commit, for at most ten seconds.
  const auto start = std::chrono::steady_clock::now();
  const auto enough = start + std::chrono::milliseconds(1250), cap = start + std::chrono::seconds(10);

  int kills = 0;
  int32_t moves = 0;
  const auto goOn = [&] {
    const auto now = std::chrono::steady_clock::now();
    return kills < 300 && now < cap && (now < enough || kills < 30 || moves == 0);
  };
  while (goOn()) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(report[0]);
      moveCoinsForever(tmp.dir(), GetParam(), report[1]);
    }
    close(report[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicros(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const int32_t reported = lastReported(report[0]);
    close(report[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself, status " << status;
    ++kills;

    auto store = SqliteStore::Open(tmp.dir());
    ASSERT_TRUE(store->persistent()) << "after kill " << kills << " (seed " << seed << ")";
    ASSERT_TRUE(tmp.filesStartingWith("save-damaged-").empty()) << "after kill " << kills;
    if (!store->HasKey("moves")) {
      ASSERT_FALSE(store->HasKey("from") || store->HasKey("to")) << "half the start values, kill " << kills;
      ASSERT_EQ(reported, -1) << "committed moves were lost, kill " << kills;
      continue;
    }
    const int32_t from = store->GetInt("from"), to = store->GetInt("to"), now = store->GetInt("moves");
    ASSERT_EQ(int64_t{from} + to, kTotal) << "after kill " << kills << " (seed " << seed << ")";
    ASSERT_EQ(int64_t{to}, int64_t{now} * kMove) << "after kill " << kills;
    // Every move reported as committed is in the file; at most the one in flight is beyond it.
    ASSERT_GE(now, std::max(moves, reported)) << "a committed move was lost, kill " << kills;
    if (reported >= 0) {
      ASSERT_LE(now, reported + 1) << "kill " << kills;
    }
    moves = now;
  }
  Log::SetEchoToStderr(true);
  EXPECT_GE(kills, 20);
  EXPECT_GT(moves, 0);
  std::printf("[ crash    ] %d kills survived, %d grouped moves committed, seed %u\n", kills, moves, seed);
  RecordProperty("kills", kills);
  RecordProperty("moves", moves);
}

INSTANTIATE_TEST_SUITE_P(Saves, StoreCrash,
                         ::testing::Values(SqliteStore::DiskSync::EveryCommit, SqliteStore::DiskSync::Background),
                         [](const auto& info) {
                           return info.param == SqliteStore::DiskSync::EveryCommit ? "EveryCommit" : "Background";
                         });

}  // namespace
}  // namespace rr
