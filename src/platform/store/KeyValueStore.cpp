/*
 * Hands out the process's store, or an in-memory one built on first use.
 */
#include "platform/store/KeyValueStore.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/store/SqliteStore.h"

namespace rr {
namespace {
KeyValueStore* current = nullptr;
}  // namespace

KeyValueStore& KeyValueStore::Current() {
  if (current) return *current;
  static std::unique_ptr<SqliteStore> standIn;
  if (!standIn) {
    Log::Warning("no save file was opened; the game's values are kept in memory only");
    standIn = SqliteStore::OpenInMemory();
  }
  return *standIn;
}

// The store is borrowed, not owned: pass null before destroying it, or Current returns a dangling
// reference.
void KeyValueStore::SetCurrent(KeyValueStore* store) { current = store; }

}  // namespace rr
