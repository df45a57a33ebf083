#pragma once
// Writes that must land together or not at all: a purchase (coins down, level up), a prize, the
// banking at game over.
//
//   rr::KeyValueStore& store = rr::KeyValueStore::Current();
//   {
//     rr::WriteGroup group;            // on KeyValueStore::Current()
//     store.SetInt("coin", store.GetInt("coin") - price);
//     store.Flush();                   // waits for the group
//     store.SetInt("itemfly", store.GetInt("itemfly") + 1);
//     store.Flush();
//   }                                  // both commit here, as one transaction
//
// Flushes made inside the group (every managerdata write flushes) wait for its end. The group commits
// when it goes out of scope, unless Cancel() was called or an exception is leaving the scope: then
// every value the group wrote is restored and nothing of it reaches the save file. Groups nest; the
// outermost one commits.
//
// When the commit fails (a full disk), a group's writes stay in memory, shown and saved at the next
// chance, unless it was made with Unsaved::Refused: a purchase that cannot be saved (the commit
// failed, or this session's save can only be read or belongs to another running copy) is not made,
// and the values go back to what they were.
#include "platform/store/KeyValueStore.h"

namespace rr {

class WriteGroup {
 public:
  enum class Unsaved { Kept, Refused };

  explicit WriteGroup(Unsaved whenUnsaved = Unsaved::Kept);
  explicit WriteGroup(KeyValueStore& store, Unsaved whenUnsaved = Unsaved::Kept);
  ~WriteGroup();
  WriteGroup(const WriteGroup&) = delete;
  WriteGroup& operator=(const WriteGroup&) = delete;

  // Drops the group's writes now; later writes through the store are outside the group.
  void Cancel();

 private:
  KeyValueStore& store_;
  int exceptionsAtStart_;
  bool open_ = true;
};

}  // namespace rr
