/*
 * Passes a finished run's score to the recorder, the ghost and the daily run, then, if input is
 * being recorded, stores the record as the last run and, when it scored higher, as the best.
 * BestRecordFor reads that best back.
 */
#include "replay/RunArchive.h"

#include "platform/engine/Log.h"
#include "platform/replay/Base64Url.h"
#include "platform/replay/InputRecorder.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/WriteGroup.h"
#include "replay/Ghost.h"
#include "track/DailyRun.h"

namespace game {

void RunArchive::RunEnded(int score) {
  rr::InputRecorder::MarkRunEnd(score);
  if (Ghost* ghost = Ghost::instance) ghost->RunEnded(score);
  DailyRun::RunEnded(score);
  if (!rr::InputRecorder::recording()) return;
  const std::string text = rr::Base64Url::Encode(rr::InputRecorder::EncodeUntilNow());
  rr::KeyValueStore& store = rr::KeyValueStore::Current();
  rr::WriteGroup group(store);
  store.SetString(kLastKey, text);
  // A tie keeps the earlier record: 500 after a stored 500 replaces only the last run.
  if (!store.HasKey(kBestKey) || store.GetInt(kBestScoreKey) < score) {
    store.SetString(kBestKey, text);
    store.SetInt(kBestScoreKey, score);
  }
  store.Flush();
  rr::Log::Info("run record kept: score " + std::to_string(score) + ", " + std::to_string(text.size()) + " characters");
}

std::string RunArchive::BestRecordFor(int score) {
  const rr::KeyValueStore& store = rr::KeyValueStore::Current();
  // The scores must be equal, since a best score made without recording can leave an older run's
  // record here.
  if (!store.HasKey(kBestKey) || store.GetInt(kBestScoreKey) != score) return {};
  std::string text = store.GetString(kBestKey);
  return text.size() <= kMaxPostedText ? text : std::string();
}

}  // namespace game
