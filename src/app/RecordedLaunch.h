#pragma once
// The launch's run record on the command line: --record FILE writes it at exit, --replay FILE
// plays one back (in a window or headless) and --verify FILE replays one headless to prove the
// score of the run it ends with.
#include <string>

#include "app/AppOptions.h"
#include "platform/replay/RunRecord.h"

namespace rr {
class KeyValueStore;
}

namespace rr::app {

// The exit code of --replay and --verify for a record that cannot be read or is not a valid run.
constexpr int kInvalidRecord = 3;

// Reads and decodes FILE; false with `why` for a missing, unreadable or refused file.
bool LoadRecordFile(const std::string& path, RunRecord& out, std::string& why);
// Makes the launch what the record's launch was: its seed, its screen, the settings that shape
// play. False with `why` for a record that sets anything else (an address, a key): a record is
// outside input, and the score service replays records from anyone.
bool ApplyRecordToOptions(const RunRecord& record, AppOptions& options, std::string& why);
// The saved values of the record's launch, written into a fresh store.
void SeedStore(const RunRecord& record, KeyValueStore& store);

// What the live launch starts with: the seed, the screen, the adverts, today, and the saved
// values that shape play.
RunRecord LaunchHeader(const AppOptions& options, const KeyValueStore& store);

// Writes the launch's record so far to FILE; false with `why`.
bool WriteRecordFile(const std::string& path, std::string& why);

// After a verifying replay: "score N" on stdout and 0 when the replayed launch ended the record's
// run at its frame with its score; otherwise the reason on stderr and kInvalidRecord.
int ReportVerified(const RunRecord& record);

}  // namespace rr::app
