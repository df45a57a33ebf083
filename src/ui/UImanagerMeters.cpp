// The meters of the timed power-ups picked up on the track: sneakers, magnet and double coins
// last 10 s plus 3 s for each upgrade level (steps of 0.1 s), the long jetpack likewise and then
// 3 s more. A pickup while the power-up is on starts its meter afresh.
#include <string>

#include "camera/Perencamera.h"
#include "data/managerdata.h"
#include "platform/engine/Log.h"
#include "runner/Playermuving.h"
#include "track/Manageritem.h"
#include "ui/UImanager.h"

namespace game {

// Runs one coroutine per timed power-up, which fills that power-up's slider step by step and hides
// it at the end. Sneakers, magnet and double coins keep their on/off state in Manageritem flags: a
// meter raises its flag at the start and stops early when it finds the flag cleared. A second
// pickup uses that same signal to end the running meter before it starts a new one. The flight
// meter raises no flag and just watches one. The count in valuex2 belongs to the magnet's meter.
int UImanager::valuex2 = 0;

namespace {

constexpr double kStep = 0.1;

void showMeter(const rr::Ref<rr::ui::Slider>& slider, const rr::Ref<rr::GameObject>& panel, bool visible) {
  if (rr::ui::Slider* s = slider.get()) s->gameObject().SetActive(visible);
  if (rr::GameObject* p = panel.get()) p->SetActive(visible);
}

void startMeter(const rr::Ref<rr::ui::Slider>& slider, int length) {
  if (rr::ui::Slider* s = slider.get()) {
    s->setMaxValue(static_cast<float>(length));
    s->setValue(0);
  }
}

void setMeter(const rr::Ref<rr::ui::Slider>& slider, int value) {
  if (rr::ui::Slider* s = slider.get()) s->setValue(static_cast<float>(value));
}

// With no managerdata the level counts as 0, so a meter still runs for its basic 100 steps.
int level(int (managerdata::*read)() const) {
  const managerdata* data = managerdata::manager;
  return data ? (data->*read)() : 0;
}

void stopOnRunner(const char* name) {
  if (Playermuving* runner = Playermuving::player) runner->stopanimationitem(name, name);
}

}  // namespace

// The result counts slider steps of kStep, not seconds: level 2 gives 2 * 30 + 100 = 160 steps, or
// 16 s.
int UImanager::Getvalueslider(int value) { return value * 30 + 100; }

rr::Routine UImanager::delayslideritemgiay(int value) {
  if (Manageritem::giay) {
    // The running meter sees the flag cleared and ends; this one starts it again.
    Manageritem::giay = false;
    // This wait has to be longer than kStep. The old meter wakes within about 0.1 s, sees the
    // cleared flag, hides the slider and stops the runner's animation; with a shorter wait that
    // cleanup could land after the new start and undo it.
    co_await rr::Wait(0.2);
    if (Playermuving* runner = Playermuving::player) runner->GetGiay();
    StartRoutine(delayslideritemgiay(value));
    co_return;
  }
  Manageritem::giay = true;
  const int length = Getvalueslider(level(&managerdata::GetDataItemGiay));
  showMeter(timeriteamgiay, panelslidergiay, true);
  startMeter(timeriteamgiay, length);
  for (int shown = 1; shown <= length; ++shown) {
    setMeter(timeriteamgiay, shown);
    co_await rr::Wait(kStep);
    if (!Manageritem::giay) break;
  }
  showMeter(timeriteamgiay, panelslidergiay, false);
  stopOnRunner("giay");
}

rr::Routine UImanager::delayslideritemhut(int value) {
  if (Manageritem::hutcoin) {
    Manageritem::hutcoin = false;
    co_await rr::Wait(0.2);
    if (Playermuving* runner = Playermuving::player) runner->GetIkmagnet();
    StartRoutine(delayslideritemhut(value));
    co_return;
  }
  Manageritem::hutcoin = true;
  // The count is static, so without this reset a new magnet would go on from where the last one
  // stopped.
  valuex2 = 0;
  const int length = Getvalueslider(level(&managerdata::GetDataItemMagnet));
  rr::Log::Info(std::to_string(length));
  showMeter(timeriteamhut, panelsliderhut, true);
  startMeter(timeriteamhut, length);
  while (valuex2 < length) {
    setMeter(timeriteamhut, ++valuex2);
    co_await rr::Wait(kStep);
    if (!Manageritem::hutcoin) break;
  }
  showMeter(timeriteamhut, panelsliderhut, false);
  stopOnRunner("hutcoin");
}

rr::Routine UImanager::delayslideritemx2(int value) {
  if (Manageritem::x2coin) {
    Manageritem::x2coin = false;
    co_await rr::Wait(0.2);
    StartRoutine(delayslideritemx2(value));
    co_return;
  }
  Manageritem::x2coin = true;
  const int length = Getvalueslider(level(&managerdata::GetDataItemX2));
  showMeter(timeriteamx2, panelsliderx2, true);
  startMeter(timeriteamx2, length);
  for (int shown = 1; shown <= length; ++shown) {
    setMeter(timeriteamx2, shown);
    // The flag is tested before the wait here, so a meter cancelled while it waits can move one
    // step further before it ends.
    if (!Manageritem::x2coin) break;
    co_await rr::Wait(kStep);
  }
  showMeter(timeriteamx2, panelsliderx2, false);
  stopOnRunner("x2coin");
}

rr::Routine UImanager::delayslideritembay(int) {
  if (Perencamera* rig = Perencamera::managerscen) rig->GetItemFly();
  const int length = Getvalueslider(level(&managerdata::GetDataItemFly));
  showMeter(timeriteambay, panelsliderbay, true);
  startMeter(timeriteambay, length);
  // The board's meter makes way for the flight's.
  showMeter(timeriteam, panelslidervan, false);
  int shown = 0;
  for (int i = 0; i < length;) {
    setMeter(timeriteambay, ++shown);
    co_await rr::Wait(kStep);
    // Nothing in this routine sets baylongcoin, so it must be true by the end of the first step or
    // the meter closes at once.
    if (!Manageritem::baylongcoin) {
      // The flight came down early (its trail's last coin).
      showMeter(timeriteambay, panelsliderbay, false);
      co_return;
    }
    ++i;
  }
  // The full slider stays up for these 3 s. The runner's exit routine is started on this path and
  // not after an early landing.
  co_await rr::Wait(3);
  if (Playermuving* runner = Playermuving::player) runner->StartRoutine(runner->exitdelaydestroiitemlong());
  showMeter(timeriteambay, panelsliderbay, false);
}

}  // namespace game
