/*
 * Takes a large picture panel through the shared list of apps: IniUi runs once there are apps,
 * then UpdateUi at each turn of the rotation. Model() moves a counter shared with the other
 * promotions, so their turns also decide which app comes next here.
 */
#include "ads/crossPromo_pannel.h"

#include "ads/crosspromo.h"
#include "ads/crosspromoHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"

namespace game {

void crossPromo_pannel::Awake() {
  setKids(false);
  if (crosspromoHelper::HasApps()) IniUi();
  else StartRoutine(LoadPost());
}

void crossPromo_pannel::setKids(bool status) { crosspromoHelper::SetChildren(gameObject(), status); }

rr::Routine crossPromo_pannel::LoadPost() {
  co_await crosspromoHelper::FetchAppList();
  if (crosspromoHelper::HasApps()) {
    IniUi();
  } else {
    // Nothing to promote: the panel would stay an invisible object (its close button hidden with
    // it), and the advert fallback makes one at each show. Take it away.
    rr::Log::Info("cross-promotion: no apps to show; the panel goes");
    close();
  }
}

void crossPromo_pannel::IniUi() {
  model = crosspromoHelper::Model();
  StartRoutine(showbuttonimage());
  setKids(true);
  StartRoutine(rotation());
}

rr::Routine crossPromo_pannel::rotation() {
  for (;;) {
    UpdateUi();
    co_await rr::Wait(crosspromoHelper::swipedelay);
  }
}

void crossPromo_pannel::UpdateUi() {
  // Unlike a first request that brings no apps, a list that empties later only hides the panel;
  // the rotation keeps running and shows it again when apps return.
  if (!crosspromoHelper::HasApps()) {
    setKids(false);
    return;
  }
  model = crosspromoHelper::Model();
  StartRoutine(showbuttonimage());
  setKids(true);
}

rr::Routine crossPromo_pannel::showbuttonimage() {
  if (!model) co_return;
  co_await picture_.Fetch(model->HeaderImage, button);
}

void crossPromo_pannel::BannerClick() {
  // Tests that a list was read, not that it has entries: if it has just been emptied, the app
  // still held in model can be opened.
  if (crosspromoHelper::allapps && model && !model->Package.empty()) crosspromoHelper::OpenStorePage(model->Package);
  crosspromo().LogEvent("visit app from big banner");
}

void crossPromo_pannel::close() { rr::Engine::Destroy(&gameObject()); }

}  // namespace game
