#include "ui/UImanager.h"

#include "runner/Playermuving.h"
#include "track/Manageritem.h"

namespace game {

UImanager* UImanager::uimanager = nullptr;
int UImanager::coinmuving = 0;
int UImanager::coin = 0;
bool UImanager::getvan = false;

// Nobody may reach a run manager that is gone (a reload builds the next one).
UImanager::~UImanager() {
  if (uimanager == this) uimanager = nullptr;
}

void UImanager::showHoverboardMeter(bool visible) {
  if (rr::ui::Slider* s = timeriteam.get()) s->gameObject().SetActive(visible);
  if (rr::GameObject* p = panelslidervan.get()) p->SetActive(visible);
}

rr::Routine UImanager::delayslideritem(int value, std::string nameitem) {
  if (Manageritem::van) {
    // A board picked up while riding: the running meter ends quietly and a fresh one starts.
    alowdelay = false;
    Manageritem::van = false;
    co_await rr::Wait(0.2);
    alowdelay = true;
    StartRoutine(delayslideritem(value, nameitem));
    if (Playermuving* runner = Playermuving::player) runner->setalowvan();
    co_return;
  }

  Manageritem::van = true;
  showHoverboardMeter(true);
  rr::ui::Slider* meter = timeriteam.get();
  if (meter) {
    meter->setMaxValue(kHoverboardSteps);
    meter->setValue(0);
  }
  // A jetpack flight ends the ride too.
  for (int step = 0; step < kHoverboardSteps; ++step) {
    if ((meter = timeriteam.get())) meter->setValue(static_cast<float>(step + 1));
    co_await rr::Wait(0.1);
    if (!Manageritem::van || Manageritem::baylongcoin) break;
  }

  showHoverboardMeter(false);
  if (alowdelay)
    if (Playermuving* runner = Playermuving::player) runner->stopanimationitem("van", "van");
}

}  // namespace game
