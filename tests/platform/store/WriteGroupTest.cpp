/*
 * Checks that writes made while a WriteGroup is alive reach the save together or not at all. The
 * fixture flushes two starting keys; the tests then end groups by leaving the scope, by Cancel, by
 * an exception or by the death of the process. They judge the outcome by the store's values and
 * its counts of commits and pending writes, and, where the file itself matters, by closing the
 * store and opening a new one on the same directory.
 */
#include "platform/store/WriteGroup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempSaveDir.h"

namespace rr {
namespace {

using rr::testing::TempSaveDir;

class WriteGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = SqliteStore::Open(tmp.dir());
    ASSERT_TRUE(store->persistent());
    store->SetInt("coin", 1200);
    store->SetInt("itemfly", 2);
    store->Flush();
  }
  // Declared before the store because members are destroyed in reverse order: the store closes
  // while its directory still exists.
  TempSaveDir tmp;
  std::unique_ptr<SqliteStore> store;
};

TEST_F(WriteGroupTest, FlushesInsideWaitAndTheGroupCommitsOnce) {
  const uint64_t before = store->commits();
  {
    WriteGroup group(*store);
    store->SetInt("coin", store->GetInt("coin") - 500);
    store->Flush();
    store->SetInt("itemfly", store->GetInt("itemfly") + 1);
    store->Flush();
    EXPECT_EQ(store->GetInt("coin"), 700);
    EXPECT_EQ(store->commits(), before);
    // Two keys were changed and both flushes held back, so two writes are still waiting.
    EXPECT_EQ(store->pendingWrites(), 2u);
  }
  EXPECT_EQ(store->commits(), before + 1);
  EXPECT_EQ(store->pendingWrites(), 0u);
  // The old store goes first, so the values below can come only from the file and not from its
  // memory.
  store.reset();
  store = SqliteStore::Open(tmp.dir());
  EXPECT_EQ(store->GetInt("coin"), 700);
  EXPECT_EQ(store->GetInt("itemfly"), 3);
}

TEST_F(WriteGroupTest, ThePurchaseIsWholeOrAbsentWhenTheGameDiesInTheMiddle) {
  // Closed before the fork, since an open SQLite connection must not be carried into a child
  // process.
  store.reset();
  const pid_t pid = fork();
  if (pid == 0) {
    auto child = SqliteStore::Open(tmp.dir());
    WriteGroup group(*child);
    child->SetInt("coin", 700);
    child->Flush();
    child->SetInt("itemfly", 3);
    child->Flush();
    _exit(0);  // dies between the last write and the end of the group
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  store = SqliteStore::Open(tmp.dir());
  EXPECT_EQ(store->GetInt("coin"), 1200);
  EXPECT_EQ(store->GetInt("itemfly"), 2);
}

TEST_F(WriteGroupTest, CancelRestoresWhatTheGroupChanged) {
  store->SetInt("before", 1);  // written before the group, not yet flushed
  const uint64_t commits = store->commits();
  {
    WriteGroup group(*store);
    store->SetInt("coin", 0);
    store->SetString("fresh", "new key");
    store->Flush();
    group.Cancel();
    EXPECT_EQ(store->GetInt("coin"), 1200);
    EXPECT_FALSE(store->HasKey("fresh"));
    store->SetInt("after", 5);  // outside the group now
  }
  // Cancel commits nothing, not even "before", which was already waiting when the group began.
  EXPECT_EQ(store->commits(), commits);
  EXPECT_EQ(store->GetInt("before"), 1);
  EXPECT_EQ(store->pendingWrites(), 2u);  // "before" and "after" wait for a flush
  store->Flush();
  store.reset();
  store = SqliteStore::Open(tmp.dir());
  EXPECT_EQ(store->GetInt("coin"), 1200);
  EXPECT_EQ(store->GetInt("before"), 1);
  EXPECT_EQ(store->GetInt("after"), 5);
  EXPECT_FALSE(store->HasKey("fresh"));
}

TEST_F(WriteGroupTest, NestedGroupsCommitAtTheOutermostAndCancelOnlyTheirOwn) {
  const uint64_t commits = store->commits();
  {
    WriteGroup outer(*store);
    store->SetInt("x", 1);
    {
      WriteGroup inner(*store);
      store->SetInt("y", 2);
    }
    EXPECT_EQ(store->commits(), commits);
    {
      WriteGroup inner(*store);
      store->SetInt("z", 3);
      store->SetInt("x", 9);
      // Undoes only this inner group: "x" goes from 9 back to the 1 set by the outer group, and
      // "y" from the earlier inner group stays.
      inner.Cancel();
    }
    EXPECT_EQ(store->GetInt("x"), 1);
    EXPECT_FALSE(store->HasKey("z"));
  }
  EXPECT_EQ(store->commits(), commits + 1);
  EXPECT_EQ(store->GetInt("y"), 2);
}

TEST_F(WriteGroupTest, AnExceptionLeavingTheGroupUndoesIt) {
  const uint64_t commits = store->commits();
  // Nothing here calls Cancel: unwinding the stack destroys the group, and that alone has to bring
  // "coin" back to 1200.
  EXPECT_THROW(
      {
        WriteGroup group(*store);
        store->SetInt("coin", 0);
        throw std::runtime_error("purchase failed");
      },
      std::runtime_error);
  EXPECT_EQ(store->GetInt("coin"), 1200);
  EXPECT_EQ(store->commits(), commits);
}

TEST_F(WriteGroupTest, TheDefaultGroupIsOnTheStoreOfTheProcess) {
  KeyValueStore::SetCurrent(store.get());
  EXPECT_EQ(&KeyValueStore::Current(), store.get());
  {
    WriteGroup group;
    KeyValueStore::Current().SetInt("coin", 1);
    KeyValueStore::Current().Flush();
    EXPECT_EQ(store->pendingWrites(), 1u);
  }
  EXPECT_EQ(store->pendingWrites(), 0u);
  // Cleared before the fixture destroys the store, or the process-wide pointer would be left
  // dangling.
  KeyValueStore::SetCurrent(nullptr);

  // With no store set, a memory store stands in.
  Log::SetEchoToStderr(false);
  EXPECT_FALSE(KeyValueStore::Current().persistent());
  Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace rr
