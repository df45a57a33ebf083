#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page keeps its files in memory and their copy in IndexedDB: after each commit it is asked to
// write the files there (its shell runs one write at a time and folds the requests that come
// meanwhile into the next). Under node the files are the real ones and there is nothing to do.
EM_JS(void, rr_persist_files, (), {
  if (Module.rrPersistFiles) Module.rrPersistFiles();
});
#endif

namespace rr {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours in the database header ("RRsv").
constexpr int32_t kApplicationId = 0x52527376;

// The one table of a save, as SQLite keeps its definition.
constexpr const char* kKeyValueTable = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// The companions SQLite keeps beside a database; they move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string errorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

// Runs a statement that returns at most one row, handing that row to `read`.
template <class Read>
int queryRow(sqlite3* db, const char* sql, Read read) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) read(stmt);
  sqlite3_finalize(stmt);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int queryInt(sqlite3* db, const char* sql, int64_t& out) {
  out = 0;
  return queryRow(db, sql, [&](sqlite3_stmt* row) { out = sqlite3_column_int64(row, 0); });
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
  out.clear();
  return queryRow(db, sql, [&](sqlite3_stmt* row) {
    if (const unsigned char* text = sqlite3_column_text(row, 0)) out = reinterpret_cast<const char*>(text);
  });
}

std::string newerFormat(int64_t version) {
  return "save format " + std::to_string(version) + ", this build reads up to " +
         std::to_string(SqliteStore::kSchemaVersion);
}

int32_t saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The format version written in a database file's header, without opening it: 0 when the file is
// missing or not a database.
int32_t headerVersion(const std::string& path) {
  unsigned char header[100] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  const size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  if (got < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) return 0;
  return static_cast<int32_t>(uint32_t{header[60]} << 24 | uint32_t{header[61]} << 16 | uint32_t{header[62]} << 8 |
                              uint32_t{header[63]});
}

// One key-value row into `into`, values outside what the game stores read within range (logged).
void readRow(sqlite3_stmt* select, std::map<std::string, StoreValue, std::less<>>& into) {
  const unsigned char* keyText = sqlite3_column_text(select, 0);
  const std::string key = keyText ? reinterpret_cast<const char*>(keyText) : "";
  switch (sqlite3_column_type(select, 1)) {
    case SQLITE_INTEGER: {
      const int64_t v = sqlite3_column_int64(select, 1);
      if (v != saturate(v))
        Log::Warning("save key \"" + key + "\" holds " + std::to_string(v) + ", beyond 32 bits; read as " +
                     std::to_string(saturate(v)));
      into[key] = saturate(v);
      break;
    }
    case SQLITE_FLOAT: {
      const double v = sqlite3_column_double(select, 1);
      const auto whole = static_cast<int32_t>(std::isnan(v) ? 0.0 : std::clamp(v, -2147483648.0, 2147483647.0));
      Log::Warning("save key \"" + key + "\" holds the fraction " + std::to_string(v) + "; read as " +
                   std::to_string(whole));
      into[key] = whole;
      break;
    }
    case SQLITE_TEXT:
      into[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                              static_cast<size_t>(sqlite3_column_bytes(select, 1)));
      break;
    default:
      Log::Warning("save key \"" + key + "\" holds a value that is neither a number nor a text; ignored");
      break;
  }
}

// Every row of the kv table, in key order or the reverse; the status of the last step.
int readRows(sqlite3* db, bool reverse, std::map<std::string, StoreValue, std::less<>>& into) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, reverse ? "SELECT key, value FROM kv ORDER BY key DESC" : "SELECT key, value FROM kv",
                              -1, &select, nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) readRow(select, into);
  sqlite3_finalize(select);
  return rc;
}

// A path as a file: URI (RFC 8089): what would end or escape the path is percent-encoded.
std::string fileUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri.push_back(c);
    }
  }
  return uri;
}

// A free name beside the save for a file that has to go: save-damaged-20270114-093012.sqlite3,
// with -2, -3 ... when that exists.
fs::path asideName(const fs::path& save) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string stem = save.stem().string() + "-damaged-" + stamp;
  const std::string ext = save.extension().string();
  for (int n = 1;; ++n) {
    fs::path candidate = save.parent_path() / (stem + (n > 1 ? "-" + std::to_string(n) : "") + ext);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

// Moves the save and its companions aside; returns where the save went, or empty (with `error`).
std::string moveAside(const std::string& save, std::string& error) {
  const fs::path aside = asideName(save);
  if (std::rename(save.c_str(), aside.c_str()) != 0) {
    error = std::strerror(errno);
    return {};
  }
  for (const char* companion : kCompanions) {
    const std::string from = save + companion;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(from, ec))) std::rename(from.c_str(), (aside.string() + companion).c_str());
  }
  return aside.string();
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::OpenInMemory() {
  return std::unique_ptr<SqliteStore>(new SqliteStore());
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& dataDir, DiskSync sync) {
  std::unique_ptr<SqliteStore> store(new SqliteStore());
  store->sync_ = sync;
  const char* unsaved = "this session's progress will not be kept";
  store->notKept_ = true;  // until a save is attached
  if (dataDir.empty()) {
    Log::Error(std::string("no data dir for the save file; ") + unsaved);
    return store;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    Log::Error("cannot create the data dir " + dataDir + " (" + ec.message() + "); " + unsaved);
    return store;
  }
  const std::string path = (fs::path(dataDir) / kFileName).string();
  std::string reason;
  // The copy of the game that holds the lock owns the save; another copy only reads what the owner
  // has saved, so that the player sees their coins and nothing of theirs is written over.
  const Outcome owned = store->takeOwnership(path);
  const Outcome opened = owned == Outcome::Ok ? store->attach(path, reason) : owned;
  switch (opened) {
    case Outcome::Ok:
      store->notKept_ = false;
      return store;
    case Outcome::InUse:
      // Through SQLite's locks: what the owner has committed. An owner that holds the file alone (it
      // found no room for the shared index) lets no reader in: the file is then read as it lies,
      // without locks, which shows what the owner last checkpointed into it.
      if (store->attachReadOnly(path, /*changing=*/true) || store->attachReadOnly(path, /*changing=*/false)) {
        store->readOnly_ = false;
        store->inUse_ = true;
        Log::Error("save file " + path + " is in use by another running copy of the game; what it holds is "
                   "shown, it is left to that copy, and " + unsaved);
        return store;
      }
      Log::Error("save file " + path + " is in use by another running copy of the game; " + unsaved);
      return store;
    case Outcome::Newer:
      Log::Error("save file " + path + " was written by a newer version of the game (" + reason +
                 "); it is left untouched, and " + unsaved);
      return store;
    case Outcome::Unusable:
      if (store->attachReadOnly(path)) {
        Log::Error("save file " + path + " cannot be written now (" + reason + "); what it holds is shown, it is "
                   "left as it is, and " + unsaved);
        return store;
      }
      Log::Error("save file " + path + " cannot be opened now (" + reason + "); it is left as it is, and " +
                 unsaved);
      return store;
    case Outcome::Damaged:
      break;
  }
  if (!fs::exists(fs::symlink_status(path, ec))) {
    Log::Error("cannot create the save file " + path + " (" + reason + "); " + unsaved);
    return store;
  }
  std::string moveError;
  const std::string aside = moveAside(path, moveError);
  if (aside.empty()) {
    Log::Error("save file " + path + " cannot be read (" + reason + ") nor moved aside (" + moveError +
               "); it is left as it is, and " + unsaved);
    return store;
  }
  Log::Error("save file " + path + " cannot be read (" + reason + "); moved it to " + aside +
             " and started a new save");
  if (store->attach(path, reason) != Outcome::Ok) {
    Log::Error("cannot create the new save file " + path + " (" + reason + "); " + unsaved);
    // What could be read of the old one still plays, in memory.
    for (auto& [key, slot] : store->salvaged_) store->values_[key].value = std::move(slot.value);
    store->salvaged_.clear();
    return store;
  }
  store->notKept_ = false;
  store->writeSalvaged();
  return store;
}

// What an error at opening says: the file is bad (moved aside), another copy of the game holds it, or
// the moment is (a full disk, no memory: the file stays as it is).
SqliteStore::Outcome SqliteStore::classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Outcome::InUse;
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
      return Outcome::Unusable;
    case SQLITE_IOERR:
      return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ ? Outcome::Damaged : Outcome::Unusable;
    default:
      return Outcome::Damaged;
  }
}

SqliteStore::Outcome SqliteStore::takeOwnership(const std::string& path) {
#if defined(__EMSCRIPTEN__)
  // One page, one copy: the exclusive lock of attach() is all there is.
  (void)path;
  return Outcome::Ok;
#else
  const std::string lockPath = path + ".lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only dir may still hold one
  if (fd < 0) {
    // Nowhere to keep the lock (a read-only place without one): the save is opened as before, and
    // SQLite's own locks still keep two writers apart.
    Log::Warning("cannot make the lock file " + lockPath + " (" + std::strerror(errno) + ")");
    return Outcome::Ok;
  }
  // flock: held for as long as the process keeps the file open, and let go if it dies, kill -9 too.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool held = errno == EWOULDBLOCK;
    if (!held) Log::Warning("cannot lock " + lockPath + " (" + std::strerror(errno) + ")");
    ::close(fd);
    return held ? Outcome::InUse : Outcome::Ok;
  }
  ownerLock_ = fd;
  return Outcome::Ok;
#endif
}

SqliteStore::Outcome SqliteStore::attach(const std::string& path, std::string& reason) {
#if defined(__EMSCRIPTEN__)
  return attachAs(path, reason, /*alone=*/true);
#else
  // Shared, so that a second copy of the game can read what this one saves. Its index of the WAL is a
  // small shared file; where even that finds no room (a full disk), this copy holds the save alone,
  // with the index in memory, and can still write it once there is room.
  const Outcome shared = attachAs(path, reason, /*alone=*/false);
  if (shared != Outcome::Unusable) return shared;
  std::string why;
  if (attachAs(path, why, /*alone=*/true) != Outcome::Ok) return shared;
  Log::Warning("save file " + path + " is held by this copy alone (" + reason + ")");
  return Outcome::Ok;
#endif
}

SqliteStore::Outcome SqliteStore::attachAs(const std::string& path, std::string& reason, bool alone) {
  // A save from a newer version is not even opened.
  if (const int32_t version = headerVersion(path); version > kSchemaVersion) {
    reason = newerFormat(version);
    return Outcome::Newer;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto refuse = [&](std::string why, Outcome kind) {
    reason = std::move(why);
    if (kind == Outcome::Damaged && db) salvage(db);
    sqlite3_close_v2(db);
    return kind;
  };
  auto fail = [&](int code) { return refuse(errorText(db, code), classify(code)); };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 200);

  // Alone: the lock is taken at the first read and kept, and the WAL index is kept in memory (the
  // page has no shared memory; a full disk has no room for it).
  if (alone) {
    rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }

  // Checked again through SQLite, which also sees a header that a newer version left in its WAL.
  int64_t version = 0;
  rc = queryInt(db, "PRAGMA user_version", version);
  if (rc != SQLITE_OK) return fail(rc);
  if (version > kSchemaVersion) {
    // Not even the usual checkpoint at closing: the newer version's WAL stays as it was left.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return refuse(newerFormat(version), Outcome::Newer);
  }

  std::string check;
  rc = queryText(db, "PRAGMA integrity_check(1)", check);
  if (rc != SQLITE_OK) return fail(rc);
  if (check != "ok") return refuse("integrity check: " + check, Outcome::Damaged);

  int64_t appId = 0, objects = 0;
  rc = queryInt(db, "PRAGMA application_id", appId);
  if (rc == SQLITE_OK) rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
  if (rc != SQLITE_OK) return fail(rc);
  if (version < 0 || (version == 0 && objects != 0) || (version > 0 && appId != kApplicationId))
    return refuse("not a Rail Rush save", Outcome::Damaged);
  // Rows may still read from a table that has lost its key: a key could then be kept twice and
  // either copy read. Only the table as the game makes it is taken.
  if (version > 0) {
    std::string table;
    rc = queryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", table);
    if (rc != SQLITE_OK) return fail(rc);
    if (table != kKeyValueTable) return refuse("the key-value table is not as the game makes it", Outcome::Damaged);
  }
  // Only a file known to be ours (or a new one) is written to, from here on.
  std::string mode;
  rc = queryText(db, "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return fail(rc);
  if (mode != "wal") Log::Warning("save file " + path + " runs in journal mode " + mode + ", not WAL");
  // FULL: every commit waits until the WAL is on the disk. NORMAL: a commit is in the WAL (in the
  // system's cache) when it returns, which survives the process dying; the syncer thread then puts it
  // on the disk, which also keeps SQLite's own checkpoints (every thousand commits) short.
  rc = sqlite3_exec(db, sync_ == DiskSync::EveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  // A small WAL: emptied into the database every 64 pages and cut back to 256 KiB after, so that it
  // neither fills a nearly full disk nor needs much room to grow.
  rc = sqlite3_exec(db, "PRAGMA wal_autocheckpoint=64; PRAGMA journal_size_limit=262144", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  if (version == 0) {
    const std::string create =
        std::string("BEGIN IMMEDIATE;") + kKeyValueTable + ";"
        "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
        "COMMIT;";
    rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }

  db_ = db;
  path_ = path;
  if (!load(reason)) {
    detach();
    return Outcome::Damaged;
  }
  startSyncer();
  return Outcome::Ok;
}

void SqliteStore::startSyncer() {
#if defined(__EMSCRIPTEN__)
  // No threads in the page: each commit goes on to IndexedDB instead (wakeSyncer).
#else
  if (sync_ != DiskSync::Background) return;
  syncStop_ = false;
  syncDue_ = true;  // a WAL left by a killed session goes to the disk too
  syncer_ = std::thread([this, wal = path_ + "-wal"] { syncLoop(wal); });
#endif
}

void SqliteStore::stopSyncer() {
  if (!syncer_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(syncMutex_);
    syncStop_ = true;
  }
  syncWake_.notify_one();
  syncer_.join();
}

void SqliteStore::wakeSyncer() {
#if defined(__EMSCRIPTEN__)
  rr_persist_files();
#endif
  if (!syncer_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(syncMutex_);
    syncDue_ = true;
  }
  syncWake_.notify_one();
}

// Puts the WAL's new commits on the disk after each commit, off the main thread; commits that come
// while it waits for the disk go in the next round. It touches no SQLite state: only the file.
void SqliteStore::syncLoop(const std::string& wal) {
  int fd = -1;
  std::unique_lock<std::mutex> lock(syncMutex_);
  for (;;) {
    syncWake_.wait(lock, [this] { return syncStop_ || syncDue_; });
    if (syncStop_) break;
    syncDue_ = false;
    lock.unlock();
    if (fd < 0) fd = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC);
    // A failure leaves the commits in the system's cache, safe from a crash; the next commit retries.
    if (fd >= 0) ::fdatasync(fd);
    lock.lock();
  }
  if (fd >= 0) ::close(fd);
}

bool SqliteStore::load(std::string& reason) {
  const struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&put_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)"},
  };
  for (const auto& s : statements) {
    int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      reason = errorText(db_, rc);
      return false;
    }
  }
  std::map<std::string, StoreValue, std::less<>> rows;
  const int rc = readRows(db_, /*reverse=*/false, rows);
  if (rc != SQLITE_DONE) {
    reason = errorText(db_, rc);
    return false;
  }
  Values loaded;
  for (auto& [key, value] : rows) loaded[key].value = std::move(value);
  values_ = std::move(loaded);
  pending_ = 0;
  return true;
}

bool SqliteStore::attachReadOnly(const std::string& path, bool changing) {
  // Read-only first; then as a file that nothing changes, for a save on a read-only disk whose WAL
  // index cannot be made. A save that another copy is writing is only read through SQLite's locks.
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    if (changing && std::strcmp(mode, "?immutable=1") == 0) break;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2((fileUri(path) + mode).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    int64_t version = 0, appId = 0;
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA application_id", appId);
    std::map<std::string, StoreValue, std::less<>> rows;
    const bool ours = rc == SQLITE_OK && version >= 1 && version <= kSchemaVersion && appId == kApplicationId;
    if (ours) rc = readRows(db, /*reverse=*/false, rows);
    sqlite3_close_v2(db);
    if (ours && rc == SQLITE_DONE) {
      for (auto& [key, value] : rows) values_[key].value = std::move(value);
      readOnly_ = true;
      notKept_ = false;
      return true;
    }
  }
  return false;
}

void SqliteStore::salvage(sqlite3* db) {
  int64_t appId = 0;
  if (queryInt(db, "PRAGMA application_id", appId) != SQLITE_OK || appId != kApplicationId) return;
  // Only rows of the game's own table are carried over: one whose key is no longer its key (or a view
  // in its place) may hold a key twice, and which of the two is the player's cannot be told.
  int64_t ownTable = 0;
  if (queryInt(db,
               "SELECT count(*) FROM sqlite_master m, pragma_table_info('kv') k WHERE m.type = 'table' AND "
               "m.name = 'kv' AND k.name = 'key' AND k.pk = 1",
               ownTable) != SQLITE_OK ||
      ownTable != 1)
    return;
  // A damaged page stops a walk through the table; walking from both ends reads what lies on either
  // side of it.
  std::map<std::string, StoreValue, std::less<>> rows;
  readRows(db, /*reverse=*/false, rows);
  readRows(db, /*reverse=*/true, rows);
  for (auto& [key, value] : rows) salvaged_[key].value = std::move(value);
}

void SqliteStore::writeSalvaged() {
  if (salvaged_.empty()) return;
  const size_t count = salvaged_.size();
  for (auto& [key, slot] : salvaged_) {
    Slot& into = values_[key];
    into.value = std::move(slot.value);
    markPending(into);
  }
  salvaged_.clear();
  commitPending();
  Log::Error("carried " + std::to_string(count) + " values that still read from the damaged save into the new one");
}

SqliteStore::Saving SqliteStore::saving() const {
  if (inUse_) return Saving::InUse;
  if (readOnly_) return Saving::ReadOnly;
  if (notKept_) return Saving::NotKept;
  return failing_ ? Saving::Failing : Saving::Saved;
}

const char* SqliteStore::unkeptReason() const {
  if (inUse_) return "another running copy of the game holds the save";
  if (readOnly_) return "the save file can only be read";
  return "the save file could not be opened";
}

void SqliteStore::detach() {
  stopSyncer();
  for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &put_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
}

SqliteStore::~SqliteStore() {
  groups_.clear();
  commitPending();
  if (db_ && pending_ > 0)
    Log::Error("THE SAVE FAILED: " + std::to_string(pending_) + " changes could not be written to " + path_ + " (" +
               lastError_ + ") and are lost");
  else if (inUse_ && commits_ > 0)
    Log::Error("this session's progress was not saved: another running copy of the game holds the save");
  else if ((readOnly_ || notKept_) && commits_ > 0)
    Log::Error("this session's progress was not saved: the save file could not be written");
  if (db_) detach();
  if (ownerLock_ >= 0) ::close(ownerLock_);
}

bool SqliteStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t SqliteStore::GetInt(std::string_view key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int32_t* v = std::get_if<int32_t>(&it->second.value);
  return v ? *v : fallback;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (const std::string* v = std::get_if<std::string>(&it->second.value)) return *v;
  return std::string(fallback);
}

void SqliteStore::markPending(Slot& slot) {
  if (slot.dirty) return;
  slot.dirty = true;
  ++pending_;
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Slot{}).first;
  } else if (const int32_t* v = std::get_if<int32_t>(&it->second.value); v && *v == value) {
    return;  // unchanged: nothing to write
  }
  it->second.value = value;  // a number replacing a number touches no heap
  markPending(it->second);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Slot{}).first;
  } else if (const std::string* v = std::get_if<std::string>(&it->second.value); v && *v == value) {
    return;
  }
  it->second.value.emplace<std::string>(value);
  markPending(it->second);
}

void SqliteStore::Flush() {
  if (groups_.empty()) commitPending();
}

std::vector<StoreEntry> SqliteStore::Entries() const {
  std::vector<StoreEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, slot] : values_) entries.push_back({key, slot.value});
  return entries;
}

void SqliteStore::BeginGroup(bool refuseUnsaved) {
  groups_.push_back(values_);
  refuseUnsaved_ |= refuseUnsaved;
}

void SqliteStore::EndGroup(bool keep) {
  if (groups_.empty()) return;
  Values before = std::move(groups_.back());
  groups_.pop_back();
  if (!keep) {
    values_ = std::move(before);
    countPending();
  } else if (groups_.empty()) {
    commitPending();
    if (refuseUnsaved_ && (failing_ || saving() != Saving::Saved)) {
      // Not saved, so not made: the values go back to what they were before the group.
      values_ = std::move(before);
      countPending();
      Log::Error("a purchase could not be saved (" + (failing_ ? lastError_ : std::string(unkeptReason())) +
                 "); it was not made");
    }
  }
  if (groups_.empty()) refuseUnsaved_ = false;
}

void SqliteStore::countPending() {
  pending_ = 0;
  for (const auto& entry : values_) pending_ += entry.second.dirty ? 1 : 0;
}

void SqliteStore::commitPending() {
  if (pending_ == 0) return;
  if (db_) {
    int rc = writePending();
    if (rc != SQLITE_OK && makeRoom(rc)) rc = writePending();
    if (rc != SQLITE_OK) {
      lastError_ = errorText(db_, rc);
      if (!failing_)
        Log::Error("cannot save to " + path_ + " (" + lastError_ + "); the changes are kept and saved at the next chance");
      failing_ = true;
      return;
    }
    if (failing_) Log::Info("saving to " + path_ + " works again");
    failing_ = false;
    wakeSyncer();
  }
  for (auto& entry : values_) entry.second.dirty = false;
  pending_ = 0;
  ++commits_;
}

bool SqliteStore::makeRoom(int rc) {
  if ((rc & 0xff) != SQLITE_FULL && (rc & 0xff) != SQLITE_IOERR) return false;
  return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

int SqliteStore::writePending() {
  int rc = sqlite3_step(begin_);
  sqlite3_reset(begin_);
  if (rc != SQLITE_DONE) return rc;
  for (const auto& [key, slot] : values_) {
    if (!slot.dirty) continue;
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int32_t* v = std::get_if<int32_t>(&slot.value)) {
      sqlite3_bind_int(put_, 2, *v);
    } else {
      const std::string& text = std::get<std::string>(slot.value);
      sqlite3_bind_text(put_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    rc = sqlite3_step(put_);
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    if (rc != SQLITE_DONE) break;
  }
  if (rc == SQLITE_DONE) {
    rc = sqlite3_step(commit_);
    sqlite3_reset(commit_);
  }
  if (rc == SQLITE_DONE) return SQLITE_OK;
  if (!sqlite3_get_autocommit(db_)) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
  return rc;
}

}  // namespace rr
