// The log-in reward under kill -9: whenever the game dies while paying, the save holds either
// nothing of the reward or all of it, and the next launch pays what is missing, once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/WriteGroup.h"
#include "social/SocialFixture.h"

namespace game::test {
namespace {

// The save, dying on the spot at a chosen moment of the payment.
class DyingStore final : public rr::KeyValueStore {
 public:
  explicit DyingStore(rr::KeyValueStore& inner) : inner_(inner) {}
  int dieAtFlush = 0;        // the n-th flush from now (0: never)
  bool dieAfterGroup = false;

  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override { return inner_.GetInt(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return inner_.GetString(key, fallback);
  }
  void SetInt(std::string_view key, int32_t value) override { inner_.SetInt(key, value); }
  void SetString(std::string_view key, std::string_view value) override { inner_.SetString(key, value); }
  void Flush() override {
    inner_.Flush();
    if (dieAtFlush > 0 && --dieAtFlush == 0) raise(SIGKILL);
  }
  std::vector<rr::StoreEntry> Entries() const override { return inner_.Entries(); }
  bool persistent() const override { return inner_.persistent(); }

 protected:
  void BeginGroup(bool refuseUnsaved) override {
    groups_.emplace_back(std::make_unique<rr::WriteGroup>(
        inner_, refuseUnsaved ? rr::WriteGroup::Unsaved::Refused : rr::WriteGroup::Unsaved::Kept));
  }
  void EndGroup(bool keep) override {
    if (!keep) groups_.back()->Cancel();
    groups_.pop_back();
    if (dieAfterGroup && groups_.empty()) raise(SIGKILL);
  }

 private:
  rr::KeyValueStore& inner_;
  std::vector<std::unique_ptr<rr::WriteGroup>> groups_;
};

class RewardKillTest : public SocialFixture {
 protected:
  // Pays the reward in a child process that is killed at the given moment.
  void PayAndDie(int atFlush, bool afterGroup) {
    CloseStore();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto save = rr::SqliteStore::Open(dataDir());
      DyingStore dying(*save);
      rr::KeyValueStore::SetCurrent(&dying);
      social.initialized = social.loggedIn = true;
      Build();
      dying.dieAtFlush = atFlush;
      dying.dieAfterGroup = afterGroup;
      fb::checkloging->GetCoinInADS_Logto_Facebook("+300");
      rr::Engine::RunFrames(30);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
    OpenStore();
  }
};

TEST_F(RewardKillTest, AKilledPaymentIsAllOrNothingAndTheNextLaunchPaysOnce) {
  struct Case {
    const char* when;
    int atFlush;
    bool afterGroup;
    int coins;
  } cases[] = {
      {"after the coins' flush", 1, false, 0},
      {"after the store's flush", 2, false, 0},
      {"after the mark's flush", 3, false, 0},
      {"once the group committed", 0, true, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    rr::Engine::Shutdown();
    rr::ui::UiSystem::Install(false);
    rr::HttpClient::Install();
    store().SetInt("coin", 0);
    store().SetInt("alowgetcoin", 0);
    store().Flush();
    PayAndDie(c.atFlush, c.afterGroup);
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(store().GetInt("alowgetcoin"), c.coins ? 1 : 0);
    // The next launch.
    rr::Engine::Shutdown();
    rr::ui::UiSystem::Install(false);
    rr::HttpClient::Install();
    social.initialized = social.loggedIn = true;
    Build();
    panel().GetCoinInADS_Logto_Facebook("+300");
    Run(0.2);
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(store().GetInt("alowgetcoin"), 1);
  }
}

}  // namespace
}  // namespace game::test
