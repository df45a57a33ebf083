#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/TempSaveDir.h"
#include "platform/store/WriteGroup.h"

namespace rr {
namespace {

using rr::testing::TempSaveDir;
namespace fs = std::filesystem;

using Pairs = std::vector<std::pair<std::string, StoreValue>>;

// Keeps the order in which Entries() lists the keys, so a comparison with this also checks that
// order.
Pairs pairsOf(const KeyValueStore& store) {
  Pairs out;
  for (const auto& e : store.Entries()) out.emplace_back(e.key, e.value);
  return out;
}

// Writes straight to a save file, as a hand edit or another program would.
void runSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Runs `body` in a child process that ends with _exit: no destructor runs, as when the game is killed.
// Returns the child's exit code.
int inChild(const std::function<int()>& body) {
  // The child works on a copy of this process's memory, so what it logs or captures is not seen by
  // the parent and has to be checked inside the body.
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal gives 128 plus its number, such as 137 for signal 9, so it cannot pass for
  // the success code 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The members are public because the damage functions further down call writeGoodSave through a
// reference to the fixture.
class SqliteStoreTest : public ::testing::Test {
 public:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    Log::SetEchoToStderr(true);
  }
  std::unique_ptr<SqliteStore> open() { return SqliteStore::Open(tmp.dir()); }
  // A closed save holding coin = 1200 and one string.
  void writeGoodSave() {
    auto store = open();
    store->SetInt("coin", 1200);
    store->SetString("nowcharacter", "princess2");
    store->Flush();
  }

  TempSaveDir tmp;
};

TEST_F(SqliteStoreTest, KeepsEveryValueAcrossReopen) {
  // Covers both ends of the 32-bit range, a string with a zero byte inside (hence its explicit
  // length of 3), text beyond ASCII, and a key that would break out of a quoted SQL string if it
  // were pasted into a statement.
  const Pairs values = {
      {"coin", int32_t{1200}},
      {"max", std::numeric_limits<int32_t>::max()},
      {"min", std::numeric_limits<int32_t>::min()},
      {"zero", int32_t{0}},
      {"empty", std::string()},
      {"nul", std::string("a\0b", 3)},
      {"unicode", std::string("Đường ray 🚂")},
      {"x'); DROP TABLE kv; --", std::string("it's \"quoted\"")},
  };
  {
    auto store = open();
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->path(), tmp.save());
    for (const auto& [key, value] : values) {
      if (const int32_t* v = std::get_if<int32_t>(&value)) store->SetInt(key, *v);
      else store->SetString(key, std::get<std::string>(value));
    }
    store->Flush();
    // The file is in WAL mode (write and read versions 2 in its header).
    const std::string header = TempSaveDir::read(tmp.save()).substr(0, 20);
    // The length is given because the zero byte that ends the text is itself part of the 16-byte
    // signature.
    EXPECT_EQ(header.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
  }
  // Entries are expected in key order, not in the order they were written.
  Pairs sorted = values;
  std::sort(sorted.begin(), sorted.end());
  auto store = open();
  EXPECT_EQ(pairsOf(*store), sorted);
  EXPECT_TRUE(store->HasKey("x'); DROP TABLE kv; --"));
}

TEST_F(SqliteStoreTest, MissingKeysAndValuesOfTheOtherTypeReadAsTheFallback) {
  auto store = open();
  store->SetInt("n", 5);
  store->SetString("s", "text");
  EXPECT_EQ(store->GetInt("none"), 0);
  EXPECT_EQ(store->GetInt("none", 9), 9);
  EXPECT_EQ(store->GetString("none"), "");
  EXPECT_EQ(store->GetString("none", "dflt"), "dflt");
  EXPECT_FALSE(store->HasKey("none"));
  // A value of the other type is not converted: text read as a number, or a number read as text,
  // gives the caller's fallback.
  EXPECT_EQ(store->GetInt("s", 7), 7);
  EXPECT_EQ(store->GetString("n", "dflt"), "dflt");

  // A key may change type; the last write holds, across a reopen too.
  store->SetString("n", "now a text");
  store->SetInt("s", 12);
  store->Flush();
  // The old store has to go first. A plain assignment would open the new one while the old still
  // held the save, and the new one would then run in memory only.
  store.reset();
  store = open();
  EXPECT_EQ(store->GetString("n"), "now a text");
  EXPECT_EQ(store->GetInt("n", -1), -1);
  EXPECT_EQ(store->GetInt("s"), 12);
}

TEST_F(SqliteStoreTest, AFlushCommitsWhatChangedAsOneTransaction) {
  auto store = open();
  // Counts are compared with this starting point, so commits made while opening do not matter.
  const uint64_t before = store->commits();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetInt("a", 3);
  // Pending writes are counted by key: "a" was set twice and "b" once, which makes 2.
  EXPECT_EQ(store->pendingWrites(), 2u);
  store->Flush();
  EXPECT_EQ(store->commits(), before + 1);
  EXPECT_EQ(store->pendingWrites(), 0u);

  // Writing what is already stored, or flushing nothing, commits nothing.
  store->SetInt("a", 3);
  store->SetString("c", "x");
  store->Flush();
  store->SetString("c", "x");
  store->Flush();
  store->Flush();
  // The second commit is for "c" alone. Setting "a" to 3 and "c" to "x" again matches what is
  // stored, so the last two flushes have nothing to commit.
  EXPECT_EQ(store->commits(), before + 2);
}

TEST_F(SqliteStoreTest, OnlyFlushedWritesSurviveTheGameDyingAbruptly) {
  const int code = inChild([&] {
    auto store = open();
    store->SetInt("flushed", 1);
    store->SetString("name", "nvgau");
    store->Flush();
    store->SetInt("pending", 2);
    // Returning would destroy the store, and closing it commits what is pending. The return below
    // is not reached; it only gives the lambda its int result.
    _exit(0);  // dies with the write pending
    return 1;
  });
  ASSERT_EQ(code, 0);
  auto store = open();
  EXPECT_EQ(store->GetInt("flushed"), 1);
  EXPECT_EQ(store->GetString("name"), "nvgau");
  EXPECT_FALSE(store->HasKey("pending"));
  // Closing normally commits what is pending.
  store->SetInt("pending", 2);
  store.reset();
  EXPECT_EQ(open()->GetInt("pending"), 2);
}

TEST_F(SqliteStoreTest, ASecondCopyOfTheGameShowsTheFirstOnesSaveAndNeverWritesIt) {
  writeGoodSave();
  auto first = open();
  ASSERT_EQ(first->saving(), KeyValueStore::Saving::Saved);
  first->SetInt("coin", 1300);
  first->Flush();

  // The second copy sees what the first has saved, says so, and speaks for no one.
  auto second = open();
  EXPECT_FALSE(second->persistent());
  EXPECT_EQ(second->saving(), KeyValueStore::Saving::InUse);
  EXPECT_FALSE(second->holdsSave()) << "the owner speaks for the player, not a copy reading its save";
  EXPECT_EQ(second->GetInt("coin"), 1300);
  EXPECT_TRUE(Log::CapturedContains("is in use by another running copy of the game; what it holds is shown"));
  {
    // A purchase there could never be saved: it is not made.
    WriteGroup purchase(*second, WriteGroup::Unsaved::Refused);
    second->SetInt("coin", 300);
    second->SetInt("giay", 2);
  }
  EXPECT_EQ(second->GetInt("coin"), 1300);
  EXPECT_FALSE(second->HasKey("giay"));
  EXPECT_TRUE(Log::CapturedContains("a purchase could not be saved (another running copy of the game holds the save)"));
  second->SetInt("coin", 5);
  second->Flush();

  // The first goes on saving; the second's writes reach nothing.
  first->SetInt("coin", 150);
  first->Flush();
  EXPECT_EQ(first->saving(), KeyValueStore::Saving::Saved);
  second.reset();
  EXPECT_TRUE(Log::CapturedContains("this session's progress was not saved: another running copy of the game holds the save"));
  first.reset();
  auto next = open();
  EXPECT_EQ(next->GetInt("coin"), 150);
  EXPECT_EQ(next->saving(), KeyValueStore::Saving::Saved) << "the save is let go when its owner closes";
}

// An owner on a full disk holds the file alone (no room for the shared index): a second copy still
// shows the player's save, never an empty one, and writes nothing.
TEST_F(SqliteStoreTest, ASecondCopyOfAnOwnerOnAFullDiskStillShowsThePlayersSave) {
  writeGoodSave();
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t owner = fork();
  if (owner == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit full{1, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &full);
    auto store = open();
    const bool alone = Log::CapturedContains("is held by this copy alone");
    const char ok = alone && store->persistent() && store->GetInt("coin") == 1200 ? 'y' : 'n';
    (void)!write(ready[1], &ok, 1);
    char end;
    (void)!read(done[0], &end, 1);
    _exit(0);
  }
  // The owner goes when this test does, whatever it finds.
  struct LetGo {
    int fd;
    pid_t pid;
    ~LetGo() {
      (void)!write(fd, "x", 1);
      waitpid(pid, nullptr, 0);
    }
  };
  std::optional<LetGo> letGo(std::in_place, done[1], owner);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y') << "the owner holds the save alone on the full disk";
  auto second = open();
  EXPECT_EQ(second->saving(), KeyValueStore::Saving::InUse);
  EXPECT_EQ(second->GetInt("coin"), 1200) << "the player's coins, not an empty save";
  EXPECT_FALSE(second->holdsSave());
  second->SetInt("coin", 7);
  second->Flush();
  second.reset();
  letGo.reset();
  EXPECT_EQ(open()->GetInt("coin"), 1200);
}

TEST_F(SqliteStoreTest, ACopyThatDiesLetsGoOfTheSave) {
  writeGoodSave();
  const int code = inChild([&] {
    auto store = open();
    store->SetInt("coin", 1400);
    store->Flush();
    _exit(store->saving() == KeyValueStore::Saving::Saved ? 0 : 1);  // killed: no destructor runs
    return 1;
  });
  ASSERT_EQ(code, 0);
  auto store = open();
  EXPECT_EQ(store->saving(), KeyValueStore::Saving::Saved);
  EXPECT_EQ(store->GetInt("coin"), 1400);
}

TEST_F(SqliteStoreTest, WithoutAUsableDataDirTheGamePlaysOnInMemory) {
  // A directory cannot be created below a regular file, whatever the user's rights, so this fails
  // reliably. The loop's second case is an empty path.
  const std::string notADir = tmp.dir() + "/file";
  TempSaveDir::write(notADir, "x");
  for (const std::string& dir : {notADir + "/railrush", std::string()}) {
    auto store = SqliteStore::Open(dir);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(store->path().empty());
    store->SetInt("coin", 3);
    store->Flush();
    EXPECT_EQ(store->GetInt("coin"), 3);
    // Nothing stays pending after a flush in memory either, so a long session does not pile up
    // unsaved writes.
    EXPECT_EQ(store->pendingWrites(), 0u);
  }
  EXPECT_TRUE(Log::CapturedContains("cannot create the data dir"));
  EXPECT_TRUE(Log::CapturedContains("no data dir"));
}

TEST_F(SqliteStoreTest, HandEditedValuesAreReadWithinRange) {
  writeGoodSave();
  runSql(tmp.save(),
         "INSERT INTO kv VALUES ('big', 1000000000000), ('low', -1000000000000), ('frac', 12.7),"
         " ('blob', x'00ff');");
  auto store = open();
  ASSERT_TRUE(store->persistent());
  EXPECT_EQ(store->GetInt("coin"), 1200);
  // Numbers beyond 32 bits are held at the nearest limit and do not wrap round. A fraction loses
  // its decimals, 12.7 giving 12, and a blob is left out as if the key did not exist.
  EXPECT_EQ(store->GetInt("big"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store->GetInt("low"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("frac"), 12);
  EXPECT_FALSE(store->HasKey("blob"));
  EXPECT_TRUE(Log::CapturedContains("save key \"big\" holds 1000000000000, beyond 32 bits"));
  EXPECT_TRUE(Log::CapturedContains("save key \"blob\" holds a value that is neither"));
}

TEST_F(SqliteStoreTest, AFailedCommitKeepsTheChangesAndTheNextFlushSavesThem) {
  writeGoodSave();
  // In a child, cap the size of the files it may write so that a big commit fails, then lift the cap.
  const int code = inChild([&] {
    // Writing past the size limit raises this signal, which by default ends the process. When it
    // is ignored, the write fails with an error that the store can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    auto store = open();
    if (!store->persistent()) return 10;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The hard limit stays as it was, so the cap can be lifted
    // again below.
    const rlimit capped{64 * 1024, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &capped);
    store->SetInt("coin", 700);
    // 1 << 20 is 1048576 bytes, far above the cap of 65536, so the commit cannot fit.
    store->SetString("big", std::string(1 << 20, 'x'));
    store->Flush();
    // Both changes have to stay pending, the small one too, since they belong to the same failed
    // transaction. Reads meanwhile give the new value.
    if (store->pendingWrites() != 2) return 11;
    if (!Log::CapturedContains("cannot save to")) return 12;
    if (store->GetInt("coin") != 700) return 13;
    setrlimit(RLIMIT_FSIZE, &limit);
    store->Flush();
    if (store->pendingWrites() != 0) return 14;
    if (!Log::CapturedContains("works again")) return 15;
    return 0;
  });
  ASSERT_EQ(code, 0);
  auto store = open();
  EXPECT_EQ(store->GetInt("coin"), 700);
  EXPECT_EQ(store->GetString("big").size(), size_t{1} << 20);
}

// Files capped at `bytes` from here on, as on a disk with that much room: SQLite then meets write
// errors. For a child process only.
void capFiles(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit capped{bytes, limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &capped);
}

// A WAL that cannot grow any more is emptied into the database and the commit goes through: the
// player never learns that the disk was nearly full.
TEST_F(SqliteStoreTest, ACommitThatFindsTheWalFullCheckpointsAndSaves) {
  const int code = inChild([&] {
    auto store = open();
    if (!store->persistent()) return 10;
    for (int i = 0; i < 3; ++i) {
      store->SetString("big", std::string(30000, static_cast<char>('a' + i)));
      store->Flush();
    }
    const auto walBytes = fs::file_size(tmp.save() + "-wal");
    capFiles(walBytes + 8192);  // room for the database to take the WAL in, not for the WAL to grow
    store->SetString("big", std::string(30000, 'z'));
    store->SetInt("coin", 77);
    store->Flush();
    if (store->pendingWrites() != 0) return 11;
    if (store->saving() != KeyValueStore::Saving::Saved) return 12;
    if (Log::CapturedContains("cannot save to")) return 13;
    return 0;
  });
  ASSERT_EQ(code, 0);
  auto store = open();
  EXPECT_EQ(store->GetInt("coin"), 77);
  EXPECT_EQ(store->GetString("big"), std::string(30000, 'z'));
}

// With no room at all: a purchase is not made; earnings wait in memory, the player is told, and what
// is still unsaved at the exit is named loudly. Nothing that was reported saved is lost.
TEST_F(SqliteStoreTest, OnAFullDiskPurchasesAreRefusedAndTheExitSaysWhatIsLost) {
  writeGoodSave();
  const int code = inChild([&] {
    auto store = open();
    if (!store->persistent()) return 10;
    capFiles(1);
    {
      WriteGroup purchase(*store, WriteGroup::Unsaved::Refused);
      store->SetInt("coin", store->GetInt("coin") - 500);
      store->Flush();
      store->SetInt("itemfly", 1);
      store->Flush();
    }
    if (store->GetInt("coin") != 1200 || store->HasKey("itemfly")) return 11;
    if (!Log::CapturedContains("a purchase could not be saved")) return 12;
    if (store->saving() != KeyValueStore::Saving::Failing) return 13;
    {
      WriteGroup earnings(*store);
      store->SetInt("coin", store->GetInt("coin") + 40);
      store->Flush();
    }
    if (store->GetInt("coin") != 1240 || store->pendingWrites() != 1) return 14;
    store.reset();
    if (!Log::CapturedContains("THE SAVE FAILED: 1 changes could not be written")) return 15;
    return 0;
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(open()->GetInt("coin"), 1200) << "the last saved coins are still there";
}

// One damaged page no longer costs the whole save: the rows that still read go into the new one.
TEST_F(SqliteStoreTest, TheRowsOfADamagedSaveThatStillReadAreCarriedOver) {
  constexpr int kKeys = 400;
  auto valueOf = [](int i) { return "value " + std::to_string(i) + std::string(100, '.'); };
  {
    auto store = open();
    for (int i = 0; i < kKeys; ++i) store->SetString("key" + std::to_string(1000 + i), valueOf(i));
    store->Flush();
  }
  std::string bytes = TempSaveDir::read(tmp.save());
  const size_t pages = bytes.size() / 4096;
  ASSERT_GT(pages, 8u);
  const size_t page = pages / 2;  // a leaf in the middle of the table
  for (size_t i = page * 4096; i < (page + 1) * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  TempSaveDir::write(tmp.save(), bytes);

  int carried = 0;
  {
    auto store = open();
    ASSERT_TRUE(store->persistent());
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = "key" + std::to_string(1000 + i);
      if (!store->HasKey(key)) continue;
      EXPECT_EQ(store->GetString(key), valueOf(i)) << key;
      ++carried;
    }
  }
  EXPECT_GT(carried, kKeys * 3 / 4);
  EXPECT_LT(carried, kKeys);
  EXPECT_EQ(tmp.filesStartingWith("save-damaged-").size(), 1u);
  EXPECT_TRUE(Log::CapturedContains("carried " + std::to_string(carried) + " values"));
  EXPECT_EQ(static_cast<int>(open()->Entries().size()), carried) << "the carried rows are in the new file";
}

TEST_F(SqliteStoreTest, AGoodSaveThatCannotBeOpenedForNowIsLeftAsItIs) {
  writeGoodSave();
  runSql(tmp.save(), "PRAGMA journal_mode=DELETE;");  // opening must then write to switch it to WAL
  const std::string bytes = TempSaveDir::read(tmp.save());
  // A child whose files may not grow, as on a full disk.
  const int code = inChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit full{1, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &full);
    auto store = open();
    if (store->persistent()) return 10;
    if (!Log::CapturedContains("save file " + tmp.save() + " cannot be written now (")) return 11;
    // The player still sees what the save holds, and is told that nothing is kept.
    if (store->GetInt("coin") != 1200 || !store->holdsSave()) return 12;
    if (store->saving() != KeyValueStore::Saving::ReadOnly) return 13;
    {
      // A purchase there could never be saved: it is not made.
      WriteGroup purchase(*store, WriteGroup::Unsaved::Refused);
      store->SetInt("coin", 200);
    }
    if (store->GetInt("coin") != 1200) return 14;
    if (!Log::CapturedContains("a purchase could not be saved (the save file can only be read)")) return 15;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(TempSaveDir::read(tmp.save()) == bytes) << "the save was changed";
  EXPECT_TRUE(tmp.filesStartingWith("save-damaged-").empty());
  EXPECT_EQ(open()->GetInt("coin"), 1200);
}

// A save that cannot be read is moved aside, kept byte for byte, and a new save takes its place.
struct Damage {
  const char* name;
  // Receives the fixture so that a case can first write a good save and then spoil it.
  std::function<void(SqliteStoreTest&, const std::string& save)> apply;
};

class SqliteStoreDamageTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SqliteStoreDamageTest, IsMovedAsideAndANewSaveIsStarted) {
  GetParam().apply(*this, tmp.save());
  // False for the case that puts a directory in the save's place, where there are no bytes to
  // compare.
  const bool isFile = fs::is_regular_file(tmp.save());
  const std::string damaged = isFile ? TempSaveDir::read(tmp.save()) : std::string();
  {
    auto store = open();
    ASSERT_TRUE(store->persistent());
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("coin", 42);
    store->Flush();
  }
  const auto aside = tmp.filesStartingWith("save-damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(fs::path(aside[0]).extension(), ".sqlite3");
  if (isFile) {
    EXPECT_TRUE(TempSaveDir::read(aside[0]) == damaged) << "the damaged file was changed";
  }
  EXPECT_TRUE(Log::CapturedContains("save file " + tmp.save() + " cannot be read ("));
  EXPECT_TRUE(Log::CapturedContains("moved it to " + aside[0] + " and started a new save"));

  // A second opening has to accept the new save as good: the value is there, and the count of
  // files set aside is still 1.
  auto store = open();
  EXPECT_EQ(store->GetInt("coin"), 42);
  EXPECT_EQ(tmp.filesStartingWith("save-damaged-").size(), 1u);
}

const Damage kDamages[] = {
    {"Garbage",
     [](SqliteStoreTest&, const std::string& save) {
       std::string bytes(8192, '\0');
       uint32_t x = 12345;
       // A fixed starting number gives the same bytes on each run. The unsigned arithmetic wraps
       // by definition, and the top byte of each step is used.
       for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
       TempSaveDir::write(save, bytes);
     }},
    {"TextFile", [](SqliteStoreTest&, const std::string& save) { TempSaveDir::write(save, "coin=1200\n"); }},
    {"CutShort",
     [](SqliteStoreTest& t, const std::string& save) {
       t.writeGoodSave();
       fs::resize_file(save, 4096);
     }},
    {"OverwrittenPage",
     [](SqliteStoreTest& t, const std::string& save) {
       t.writeGoodSave();
       std::string bytes = TempSaveDir::read(save);
       ASSERT_GT(bytes.size(), 4096u + 200u);
       for (size_t i = 4096; i < 4096 + 200; ++i) bytes[i] = static_cast<char>(0xA5);
       TempSaveDir::write(save, bytes);
     }},
    {"AnotherProgramsDatabase",
     [](SqliteStoreTest&, const std::string& save) {
       runSql(save, "CREATE TABLE scores (name TEXT, score INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"OurTableButAnotherApplication",
     [](SqliteStoreTest& t, const std::string& save) {
       t.writeGoodSave();
       runSql(save, "PRAGMA application_id=7;");
     }},
    {"NoKeyValueTable",
     [](SqliteStoreTest& t, const std::string& save) {
       t.writeGoodSave();
       runSql(save, "DROP TABLE kv;");
     }},
    {"ADirectory", [](SqliteStoreTest&, const std::string& save) { fs::create_directory(save); }},
    // The rows still read, but the table has lost its key: "coin" is kept twice.
    {"KeyValueTableWithoutItsKey",
     [](SqliteStoreTest& t, const std::string& save) {
       t.writeGoodSave();
       runSql(save,
              "CREATE TABLE old AS SELECT key, value FROM kv; DROP TABLE kv;"
              " CREATE TABLE kv (key TEXT, value); INSERT INTO kv SELECT key, value FROM old;"
              " INSERT INTO kv VALUES ('coin', 5); DROP TABLE old;");
     }},
    // The rows still read through a view, where nothing can be written.
    {"KeyValueView",
     [](SqliteStoreTest& t, const std::string& save) {
       t.writeGoodSave();
       runSql(save, "CREATE TABLE rows AS SELECT key, value FROM kv; DROP TABLE kv; CREATE VIEW kv AS SELECT * FROM rows;");
     }},
};

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Saves, SqliteStoreDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, AnEmptyFileIsANewSaveNotADamagedOne) {
  // SQLite takes a file of zero length as an empty database, so there is nothing here to preserve.
  TempSaveDir::write(tmp.save(), "");
  auto store = open();
  EXPECT_TRUE(store->persistent());
  EXPECT_TRUE(tmp.filesStartingWith("save-damaged-").empty());
  store->SetInt("coin", 1);
  store->Flush();
  store.reset();
  EXPECT_EQ(open()->GetInt("coin"), 1);
}

TEST_F(SqliteStoreTest, ASaveFromANewerVersionIsLeftUntouched) {
  writeGoodSave();
  runSql(tmp.save(), "PRAGMA user_version=" + std::to_string(SqliteStore::kSchemaVersion + 1) + ";");
  const std::string bytes = TempSaveDir::read(tmp.save());
  {
    auto store = open();
    EXPECT_FALSE(store->persistent());
    EXPECT_FALSE(store->HasKey("coin"));
    EXPECT_TRUE(Log::CapturedContains("was written by a newer version of the game (save format 2"));
    EXPECT_TRUE(Log::CapturedContains("it is left untouched, and this session's progress will not be kept"));
    store->SetInt("coin", 5);
    store->Flush();
  }
  EXPECT_TRUE(TempSaveDir::read(tmp.save()) == bytes) << "the newer save was changed";
  // No journal or WAL beside it: only the empty file whose lock says which copy owns the dir.
  EXPECT_EQ(tmp.filesStartingWith(""), (std::vector<std::string>{tmp.save(), tmp.save() + ".lock"}));
  EXPECT_EQ(TempSaveDir::read(tmp.save() + ".lock"), "");
}

}  // namespace
}  // namespace rr
