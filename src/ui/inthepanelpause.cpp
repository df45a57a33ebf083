#include "ui/inthepanelpause.h"

#include <charconv>

#include "ads/Monotization.h"
#include "audio/Soundmanager.h"
#include "platform/engine/Time.h"
#include "runner/Playermuving.h"
#include "social/FbLogger.h"
#include "ui/Delaystart.h"
#include "ui/autoscale.h"

namespace game {

inthepanelpause* inthepanelpause::pauses = nullptr;
float inthepanelpause::datatime = 1;
bool inthepanelpause::ispause = false;

namespace {

void show(const rr::Ref<rr::GameObject>& o, bool visible) {
  if (rr::GameObject* g = o.get()) g->SetActive(visible);
}

}  // namespace

inthepanelpause::~inthepanelpause() {
  if (pauses == this) pauses = nullptr;
}

void inthepanelpause::Start() {
  pauses = this;
  ispause = false;
}

void inthepanelpause::pause() {
  if (Playermuving::speedmuving <= kSlowestPausable || Delaystart::delaysecons != 3) return;
  if (autoscale* zeros = autoscale::atsc) zeros->toscale();
  if (Soundmanager* sound = Soundmanager::soundmanager) sound->Pause();
  show(panelpause, true);
  show(panelshowitem, false);
  // A second pause at scale 0 must not overwrite the saved value: after a pause at 0.8, datatime
  // stays 0.8.
  if (rr::Time::timeScale() != 0) datatime = rr::Time::timeScale();
  rr::Time::setTimeScale(0);
  // Cleared after the ads are shown and set again by Resume(), so repeated calls during one pause
  // show them once.
  if (!once) return;
  FbLogger::logEvent("SA On PauseBtn");
  Monotization::ShowAds();
  Monotization::ShowBannerAd();
  once = false;
}

void inthepanelpause::Resume() {
  once = true;
  // The countdown's clock starts as it is shown, unless the in-place resume counts instead: an
  // earlier quick resume must not leave it believing so, or the run stays frozen.
  if (rr::Animator* a = amindelay.get()) a->SetBool("delay", false);
  show(showtextwhait, true);
  if (Soundmanager* sound = Soundmanager::soundmanager) sound->Continued();
  show(panelpause, false);
  show(panelshowitem, true);
  Monotization::LoadAds();
  Monotization::HideBannerAd();
}

void inthepanelpause::AdsShw() {
  FbLogger::logEvent("SA On PauseBtn");
  Monotization::ShowAds();
  Monotization::ShowBannerAd();
}

// The in-place resume holds the runner for a 3-2-1 of its own. The game is paused (time scale 0)
// when it starts, so it counts on real time, and it gives the run back the time scale saved at the
// pause: left at 0, the run would never go on.
rr::Routine inthepanelpause::delayforBack() {
  if (rr::Animator* a = amindelay.get()) a->SetBool("delay", true);
  int n = 3;
  showCount(n);
  show(showtextwhait, true);
  for (int step = 1; step <= 30; ++step) {
    co_await rr::WaitRealtime(0.05);
    if (Playermuving* runner = Playermuving::player) runner->PauseGame();
    // The last step only ends the count: the player sees 3, 2, 1 and then the run, never a 0.
    if ((step == 10 || step == 20 || step == 29) && --n > 0) showCount(n);
  }
  show(showtextwhait, false);
  show(panelshowitem, true);
  if (rr::Time::timeScale() == 0) rr::Time::setTimeScale(datatime);
  if (rr::Animator* a = amindelay.get()) a->SetBool("delay", false);
  if (Playermuving* runner = Playermuving::player) runner->ExitPause();
  co_await rr::Wait(0.3);
}

void inthepanelpause::showdelaytext() {
  showCount(delaysecons);
  // Lowered after it is shown, so a call at 3 shows 3 and leaves 2 for the next.
  --delaysecons;
}

// The settings open over the pause panel itself: the menu stays away (its best would be stale),
// and closing them goes back to the pause.
void inthepanelpause::OnenMenuSetting() {
  show(panelseting, true);
  ispause = true;
}

void inthepanelpause::closemenuseting() { ispause = false; }

void inthepanelpause::showCount(int n) {
  rr::ui::Text* t = delaysecon.get();
  if (!t) return;
  char buf[12];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  t->setText(std::string_view(buf, static_cast<size_t>(end - buf)));
}

}  // namespace game
