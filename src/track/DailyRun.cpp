/*
 * One shared state holds the day, whether its run is on, and the random stream. SetToday has to
 * come before Begin, which seeds the stream from the stored day and sends Range to it. RunEnded
 * switches Range back to the ordinary random numbers and then saves the score if it is the day's
 * best.
 */
#include "track/DailyRun.h"

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/RandomStream.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/WriteGroup.h"

namespace game {
namespace {

struct State {
  int64_t today = 0;
  bool active = false;
  rr::RandomStream draws;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void DailyRun::SetToday(int64_t day) {
  state().today = day;
  state().active = false;
}

int64_t DailyRun::today() { return state().today; }

uint64_t DailyRun::SeedOf(int64_t day) {
  // SplitMix64 of the day: neighbouring days get unrelated tracks.
  uint64_t z = static_cast<uint64_t>(day) + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::string DailyRun::BestKey(int64_t day) { return "daily.best." + std::to_string(day); }

int DailyRun::BestToday() { return rr::KeyValueStore::Current().GetInt(BestKey(today()), 0); }

void DailyRun::Begin() {
  State& s = state();
  s.active = true;
  s.draws.Seed(SeedOf(s.today));
  rr::Log::Info("daily run of day " + std::to_string(s.today));
}

bool DailyRun::active() { return state().active; }

void DailyRun::RunEnded(int score) {
  State& s = state();
  if (!s.active) return;
  s.active = false;
  rr::KeyValueStore& store = rr::KeyValueStore::Current();
  const std::string key = BestKey(s.today);
  // A missing key lets even a score of 0 in as the day's first best; an equal score writes
  // nothing.
  if (store.HasKey(key) && store.GetInt(key) >= score) return;
  rr::WriteGroup group(store);
  store.SetInt(key, score);
  store.Flush();
}

int DailyRun::Range(int minInclusive, int maxExclusive) {
  State& s = state();
  // Each draw advances the day's stream, so adding or reordering draws changes the track that a
  // day's seed gives.
  return s.active ? s.draws.Range(minInclusive, maxExclusive) : rr::Random::Range(minInclusive, maxExclusive);
}

}  // namespace game
