#include "replay/Ghost.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/replay/Base64Url.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/WriteGroup.h"
#include "runner/Playermuving.h"

namespace game {

Ghost* Ghost::instance = nullptr;

namespace {

rr::KeyValueStore& store() { return rr::KeyValueStore::Current(); }

// The runner's body: its lane, height and how far it ran (the model stands elsewhere on the menu
// and only joins the body as the run starts).
bool runnerPlace(rr::Vec3& at) {
  Playermuving* runner = Playermuving::player;
  if (!runner) return false;
  at = runner->transform().position();
  return true;
}

// From the body's centre down to the soles, where the figure's origin is.
constexpr float kFeetBelowBody = 1.0f;
// Farther than any runner goes in one frame (a jetpack makes about 0.5 m).
constexpr float kMaxStep = 3.0f;

}  // namespace

bool Ghost::SettingOn() { return store().GetInt(kSettingKey, 1) != 0; }

void Ghost::SetSetting(bool on) {
  store().SetInt(kSettingKey, on ? 1 : 0);
  store().Flush();
  if (instance) instance->settingOn_ = on;
}

void Ghost::Awake() {
  instance = this;
  taken_.Reserve();
  settingOn_ = SettingOn();
  loadBest();
}

void Ghost::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Ghost::loadBest() {
  best_.Clear();
  if (!store().HasKey(kTraceKey)) return;
  std::string bytes, why;
  if (!rr::Base64Url::Decode(store().GetString(kTraceKey), bytes) || !GhostTrace::Decode(bytes, best_, why))
    rr::Log::Warning("the best run's ghost is not readable and is left out: " + (why.empty() ? "not base64url" : why));
}

void Ghost::RunStarted() {
  running_ = true;
  started_ = false;
  runTime_ = 0;
  nextSample_ = 0;
  taken_.Clear();
  shownGap_ = std::numeric_limits<long>::min();
}

void Ghost::RunEnded(int score) {
  if (!running_) return;
  running_ = false;
  show(false);
  if (taken_.empty() || (store().HasKey(kScoreKey) && store().GetInt(kScoreKey) >= score)) return;
  rr::WriteGroup group(store());
  store().SetString(kTraceKey, rr::Base64Url::Encode(taken_.Encode()));
  store().SetInt(kScoreKey, score);
  store().Flush();
  best_ = taken_;
}

void Ghost::LateUpdate() {
  rr::Vec3 at;
  if (!running_ || !Playermuving::isplay || !runnerPlace(at)) {
    show(false);
    return;
  }
  if (!started_) {
    started_ = true;
    distance_ = 0;
  } else {
    runTime_ += rr::Time::deltaTime();
    // Running forward counts; a jump of the body (placed at the start, set back at a push-back)
    // does not.
    const float step = at.z - lastZ_;
    if (step > 0 && step < kMaxStep) distance_ += step;
  }
  lastZ_ = at.z;
  take(at);
  const bool on = settingOn_ && !best_.empty();
  show(on);
  if (!on) return;
  const GhostTrace::Place p = best_.At(runTime_);
  const float lead = p.distance - distance_;
  if (figure) figure->transform().setPosition({p.x, p.y - kFeetBelowBody, at.z + lead});
  showGap(lead);
}

void Ghost::take(const rr::Vec3& at) {
  while (runTime_ + 1e-9 >= nextSample_) {
    taken_.Add(at.x, at.y, distance_);
    nextSample_ += GhostTrace::kStep;
  }
}

void Ghost::show(bool on) {
  racing_ = on;
  if (figure && figure->activeSelf() != on) figure->SetActive(on);
  if (card && card->activeSelf() != on) card->SetActive(on);
}

void Ghost::showGap(float metres) {
  gap_ = metres;
  const long whole = std::lround(metres);
  if (whole == shownGap_ || !gapText) return;
  shownGap_ = whole;
  // Whole kilometres from 10 km on, so that the card holds any gap a trace can make.
  char text[24];
  if (std::labs(whole) < 10000) std::snprintf(text, sizeof text, "%+ld m", whole);
  else std::snprintf(text, sizeof text, "%+ld km", whole / 1000);
  gapText->setText(text);
}

}  // namespace game
