#pragma once
// The save file: <data dir>/save.sqlite3, one SQLite database in WAL mode holding a single key-value
// table. All values are also held in memory, so reads cost a map lookup; writes are marked and reach
// the file at the next Flush (or the end of the outermost write group) as one committed transaction.
//
// Opening never fails and never throws away a save:
// - a damaged or unreadable file is moved aside (kept, and named in the log) and a new save is made;
// - the first copy of the game to open a data dir owns its save for as long as it runs (a lock file,
//   let go when the process ends however it ends); a second copy reads what the first has saved, so
//   that the player sees their own coins, and never writes it (saving() says InUse);
// - a save written by a newer version of the game is left untouched, and so is one that cannot be
//   opened for the moment (a full disk): the session then plays on a memory store and the log says
//   that its progress will not be kept;
// - a save that can be read but not written (a read-only file or disk) is read: the player sees what
//   it holds, and the session's changes stay in memory (saving() says ReadOnly);
// - with no usable data dir at all, likewise a memory store.
// A damaged save's rows that still read are carried into the new save.
// A commit that fails later (disk full) is tried again at once after a checkpoint, which empties the
// WAL into the database; if it still fails the changes stay marked, saving() says Failing, and the
// next flush tries again. What is still unsaved when the store closes is named loudly in the log.
// Everything but the syncer thread, which only waits for the disk, runs on the main thread. A store
// does not survive fork(): a child process opens its own.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rr {

class SqliteStore final : public KeyValueStore {
 public:
  static constexpr const char* kFileName = "save.sqlite3";
  static constexpr int kSchemaVersion = 1;

  // When commits reach the disk. Either way a commit is in the file when Flush returns, so a killed
  // or crashed game loses nothing, and the file is never corrupted.
  // Background (the default): the main thread never waits for the disk (about 8 us a write); a
  // thread of the store waits for it right after each commit, so a power cut may lose only the
  // commits of the last moment (while the disk writes them: 0.1 ms here, at worst tens of ms).
  // EveryCommit: each commit waits for the disk on the main thread (about 0.15 ms a write here,
  // several ms when the disk is busy); a power cut loses nothing committed.
  enum class DiskSync { Background, EveryCommit };

  static std::unique_ptr<SqliteStore> Open(const std::string& dataDir,
                                           DiskSync sync = DiskSync::Background);
  static std::unique_ptr<SqliteStore> OpenInMemory();
  // Commits what is still pending.
  ~SqliteStore() override;

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void Flush() override;
  std::vector<StoreEntry> Entries() const override;
  bool persistent() const override { return db_ != nullptr; }
  Saving saving() const override;
  // A copy that only reads another's save does not speak for the player: the owner does.
  bool holdsSave() const override { return (db_ != nullptr || readOnly_) && !inUse_; }

  // The save file in use; empty for a memory store.
  const std::string& path() const { return path_; }
  // Transactions committed so far, and writes not yet committed.
  uint64_t commits() const { return commits_; }
  size_t pendingWrites() const { return pending_; }

 protected:
  void BeginGroup(bool refuseUnsaved) override;
  void EndGroup(bool keep) override;

 private:
  struct Slot {
    StoreValue value;
    bool dirty = false;
  };
  using Values = std::map<std::string, Slot, std::less<>>;
  enum class Outcome { Ok, Damaged, InUse, Newer, Unusable };

  SqliteStore() = default;
  static Outcome classify(int rc);
  // Ok: this store owns the save (or no lock can be kept there); InUse: another copy does.
  Outcome takeOwnership(const std::string& path);
  Outcome attach(const std::string& path, std::string& reason);
  // `alone`: this connection keeps the file locked for as long as it is open (no reader elsewhere).
  Outcome attachAs(const std::string& path, std::string& reason, bool alone);
  // Why this session's changes cannot be kept, when saving() is neither Saved nor Failing.
  const char* unkeptReason() const;
  // Reads a save that cannot be written (or that another copy is `changing`); false when it cannot
  // be read either.
  bool attachReadOnly(const std::string& path, bool changing = false);
  // The rows of a damaged save that still read, for the new save.
  void salvage(sqlite3* db);
  void writeSalvaged();
  void detach();
  bool load(std::string& reason);
  void markPending(Slot& slot);
  void commitPending();
  int writePending();
  // After a failed write: empties the WAL into the database (a full disk leaves no room for it to
  // grow); true when it did, so that the write may be tried again.
  bool makeRoom(int rc);
  void countPending();
  void startSyncer();
  void stopSyncer();
  void wakeSyncer();
  void syncLoop(const std::string& wal);

  Values values_;
  std::vector<Values> groups_;  // the values as each open group found them
  bool refuseUnsaved_ = false;  // an open group is a purchase: undone if it cannot be saved
  bool readOnly_ = false;       // the values come from a save that cannot be written
  bool notKept_ = false;        // the save file could not be used: a memory store stands in
  bool inUse_ = false;          // the values were read from a save another running copy owns
  int ownerLock_ = -1;          // the lock file, held while this store owns the save
  Values salvaged_;             // rows read from a damaged save, waiting for the new one
  std::string lastError_;       // why the last commit failed
  size_t pending_ = 0;
  uint64_t commits_ = 0;
  bool failing_ = false;  // the last commit failed (logged once until one succeeds)
  DiskSync sync_ = DiskSync::Background;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* put_ = nullptr;

  // The syncer thread (DiskSync::Background): woken by each commit, it waits for the disk to hold the
  // WAL, so that the main thread never does.
  std::thread syncer_;
  std::mutex syncMutex_;
  std::condition_variable syncWake_;
  bool syncDue_ = false;
  bool syncStop_ = false;
};

}  // namespace rr
