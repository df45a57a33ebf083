/*
 * Carries a launch's run record between its file, the launch options, the key-value store and the
 * input recorder. Playing one back goes through decoding the file, checking and applying its
 * settings to the options, and seeding a store with its saved values; a verifying replay then
 * compares the run it ended with to the record. A live launch goes the other way: a header is
 * built from its options, settings and store, and the record so far is written out. Failures come
 * back as false with a reason, or as an exit code after verifying.
 */
#include "app/RecordedLaunch.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <variant>

#include "data/managerdata.h"
#include "runner/Autoplay.h"
#include "platform/replay/InputRecorder.h"
#include "platform/settings/Settings.h"
#include "platform/store/KeyValueStore.h"

namespace rr::app {
namespace {

// Records are a few kilobytes; anything this large is not one.
constexpr std::streamoff kMaxRecordBytes = 16 << 20;

// Seventeen significant digits bring any finite double back bit for bit, so a replay computes with
// the same rates: 0.1 becomes "0.10000000000000001". The longest such text is well under 40
// characters.
std::string exactText(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// The settings that change how the game plays, as their settings.json texts.
std::vector<std::pair<std::string, std::string>> playSettings(const Settings& s) {
  // One list serves both directions: LaunchHeader writes these pairs and shapesPlay accepts just
  // these keys, so a setting added here is both recorded and allowed in a record.
  return {{"house_ad_fill_rate", exactText(s.houseAdFillRate)},
          {"house_ad_failure_rate", exactText(s.houseAdFailureRate)},
          {"interstitial_min_gap_s", exactText(s.interstitialMinGapSeconds)},
          {"interstitial_max_per_hour", std::to_string(s.interstitialMaxPerHour)},
          {"loading_pace", s.loadingPace}};
}

// Default settings are enough here because the keys alone are compared and the values are ignored.
bool shapesPlay(const std::string& key) {
  for (const auto& [k, v] : playSettings(Settings{}))
    if (k == key) return true;
  return false;
}

int64_t daysSinceEpoch() {
  using namespace std::chrono;
  // The cast drops the part of a day, counted in UTC: 86,399 seconds give day 0 and 86,400 give
  // day 1.
  return duration_cast<days>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

bool LoadRecordFile(const std::string& path, RunRecord& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot read the run record " + path;
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // The size is checked before the buffer is allocated, so a huge file costs no memory. A failed
  // seek or tell gives -1 and is refused here too, while an empty file passes and is left to
  // Decode.
  if (size < 0 || size > kMaxRecordBytes) {
    why = path + ": not a Rail Rush run record (too large)";
    return false;
  }
  in.seekg(0);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) {
    why = "cannot read the run record " + path;
    return false;
  }
  if (!RunRecord::Decode(bytes, out, why)) {
    why = path + ": " + why;
    return false;
  }
  return true;
}

bool ApplyRecordToOptions(const RunRecord& record, AppOptions& options, std::string& why) {
  std::vector<std::string> recorded;
  // A scratch copy that tries out each value. Nothing is written to `options` until the whole list
  // has passed, so a refused record leaves them as they were.
  Settings check;
  for (const auto& [key, value] : record.settings) {
    if (!shapesPlay(key)) {
      why = "the record sets \"" + key + "\", which is not a setting that shapes play";
      return false;
    }
    recorded.push_back(key + "=" + value);
    if (!check.SetAssignment(recorded.back(), why)) {
      why = "the record's settings: " + why;
      return false;
    }
  }
  options.seed = record.seed;
  options.seedGiven = true;
  options.width = record.screenWidth;
  options.height = record.screenHeight;
  options.advertsCloseThemselves = record.advertsCloseThemselves;
  if (record.botPlayed) game::Autoplay::Enable(true, /*acting=*/false);
  options.day = record.day;
  // Last, so that they win over settings.json and --set.
  options.settings.insert(options.settings.end(), recorded.begin(), recorded.end());
  // A verifying replay stops at the frame where the recorded run ended; a plain one goes on to the
  // last recorded frame. Clearing the seconds leaves the frame count as the bound.
  options.frames = static_cast<int64_t>(options.verifying ? record.runEndFrame : record.endFrame);
  options.seconds.reset();
  return true;
}

void SeedStore(const RunRecord& record, KeyValueStore& store) {
  for (const StoreEntry& e : record.store) {
    if (const int32_t* i = std::get_if<int32_t>(&e.value)) store.SetInt(e.key, *i);
    else store.SetString(e.key, std::get<std::string>(e.value));
  }
  store.Flush();
}

RunRecord LaunchHeader(const AppOptions& options, const KeyValueStore& store) {
  RunRecord header;
  header.seed = options.seed;
  header.screenWidth = options.width;
  header.screenHeight = options.height;
  header.advertsCloseThemselves = options.advertsCloseThemselves;
  header.botPlayed = game::Autoplay::enabled();
  header.settings = playSettings(Settings::Current());
  header.day = options.day ? *options.day : daysSinceEpoch();
  // Saved values that do not shape play are left out, so the record holds a part of the store and
  // not the whole save.
  for (StoreEntry& e : store.Entries())
    if (game::managerdata::ShapesPlay(e.key)) header.store.push_back(std::move(e));
  return header;
}

bool WriteRecordFile(const std::string& path, std::string& why) {
  const std::string bytes = InputRecorder::EncodeUntilNow();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, because buffered bytes may reach the disk only then and a full disk would
  // otherwise go unnoticed.
  if (!out) {
    why = "cannot write the run record to " + path;
    return false;
  }
  return true;
}

int ReportVerified(const RunRecord& record) {
  const auto invalid = [](const std::string& why) {
    std::fprintf(stderr, "railrush: not a valid run: %s\n", why.c_str());
    return kInvalidRecord;
  };
  // The last marked run is the one compared, first by its end frame and then by its score. A
  // launch that marked no run end is refused before its frame is looked at.
  if (InputRecorder::runEndsMarked() == 0 || InputRecorder::lastRunEndFrame() != record.runEndFrame)
    return invalid("the run does not end at frame " + std::to_string(record.runEndFrame) + " as the record says");
  if (InputRecorder::lastRunScore() != record.runScore)
    return invalid("the run ends with score " + std::to_string(InputRecorder::lastRunScore()) + ", not " +
                   std::to_string(record.runScore) + " as the record says");
  std::printf("score %d\n", InputRecorder::lastRunScore());
  std::fflush(stdout);
  return 0;
}

}  // namespace rr::app
