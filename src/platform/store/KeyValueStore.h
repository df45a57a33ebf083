#pragma once
// The player's saved values: integers and strings by key. Writes are seen by reads at once and become
// durable at the next Flush, which commits everything written so far as one transaction. Writes that
// belong together (coins down and level up) go inside a WriteGroup, which commits them as one.
//
// The process has one store, set by the program at start (tests set one in a temporary directory);
// game code reaches it through KeyValueStore::Current().
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rr {

using StoreValue = std::variant<int32_t, std::string>;

struct StoreEntry {
  std::string key;
  StoreValue value;
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  // A missing key, or one that holds the other type, reads as the fallback.
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  // Commits every write made so far as one transaction. Inside a write group the commit waits for the
  // end of the outermost group.
  virtual void Flush() = 0;

  // Every key with its value, sorted by key (the state dump prints them).
  virtual std::vector<StoreEntry> Entries() const = 0;
  // False when this session's writes are kept in memory only (the save file could not be used).
  virtual bool persistent() const = 0;

  // How this session's progress is kept, for the player to be told when it is not:
  // Saved: every flush reaches the save file (or the store is a memory one on purpose);
  // Failing: the last commit could not be written (a full disk); the changes wait in memory;
  // ReadOnly: the player's save was read, but it cannot be written;
  // NotKept: the save could not be used at all (a newer version wrote it, no data dir, or it could
  // not be read): the session plays on a memory store;
  // InUse: another running copy of the game owns the save: this one shows what that copy has saved
  // and keeps nothing.
  enum class Saving { Saved, Failing, ReadOnly, NotKept, InUse };
  virtual Saving saving() const { return Saving::Saved; }
  // Whether the values read are the player's save (read from the save file, writable or not). A
  // store that is not must never speak for the player: nothing from it goes to the score service.
  virtual bool holdsSave() const { return persistent(); }

  // The store of the process. With none set, a memory store stands in (logged once): nothing is kept.
  static KeyValueStore& Current();
  static void SetCurrent(KeyValueStore* store);

 protected:
  friend class WriteGroup;
  // Groups nest; only the outermost one commits. Ending with keep == false restores every value the
  // group changed. A group begun with refuseUnsaved (a purchase) whose commit fails, or that ends in
  // a session whose save cannot be written, is undone the same way, rather than shown as made.
  virtual void BeginGroup(bool refuseUnsaved) = 0;
  virtual void EndGroup(bool keep) = 0;
};

}  // namespace rr
