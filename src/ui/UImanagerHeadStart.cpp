// The head start: a bought long-jetpack flight launched from the button offered at the start of
// a run. One press uses one head start; the button is locked for a second after a press so that a
// double press cannot launch two flights.
#include <charconv>
#include <string_view>

#include "camera/Perencamera.h"
#include "data/managerdata.h"
#include "platform/engine/Animator.h"
#include "runner/Playermuving.h"
#include "track/Makesupway.h"
#include "track/Manageritem.h"
#include "ui/UImanager.h"

namespace game {

namespace {

void showCount(const rr::Ref<rr::ui::Text>& text, int value) {
  rr::ui::Text* t = text.get();
  if (!t) return;
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  t->setText(std::string_view(buf, static_cast<size_t>(end - buf)));
}

}  // namespace

void UImanager::ClicOnFly() {
  if (!delayforgetitemfly || !Playermuving::isplay) return;
  managerdata* data = managerdata::manager;
  const int owned = data ? data->GetFly() : 0;
  // The button outlives the last head start by up to 3 s; pressed with none left it has nothing
  // to give, and goes.
  if (owned < 1) {
    showCount(CountItemFly, 0);
    if (rr::ui::Button* b = btnitemfly.get()) b->gameObject().SetActive(false);
    return;
  }

  if (Perencamera* rig = Perencamera::managerscen) rig->ShowEffcts(true);
  delayforgetitemfly = false;
  StartRoutine(GetFlyItem());
  Manageritem::usingbayitembuy = true;
  Playermuving* runner = Playermuving::player;
  if (Makesupway* track = Makesupway::makemap; track && runner)
    track->StartRoutine(track->createcoinforitemflylong(runner->transform().position().z + 40));
  if (rr::GameObject* holder = panelshowitem.get())
    if (auto* anim = holder->GetComponent<rr::Animator>()) anim->SetBool("clic", true);
  data->SaveFly(-1);
  if (runner) runner->StartRoutine(runner->delaydestroiitemlong());
  showCount(CountItemFly, data->GetFly());
}

rr::Routine UImanager::GetFlyItem() {
  co_await rr::Wait(1);
  delayforgetitemfly = true;
}

}  // namespace game
