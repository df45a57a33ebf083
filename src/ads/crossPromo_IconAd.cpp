/*
 * Hides its children, then shows the icons of apps from the shared list in turn, requesting the
 * list first if no apps are there yet. IniUi starts the rotation, which calls UpdateUi and then
 * waits swipedelay seconds, over and over. Each turn takes the next app and starts its icon
 * download.
 */
#include "ads/crossPromo_IconAd.h"

#include "ads/crosspromoHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"

namespace game {

void crossPromo_IconAd::Awake() {
  setKids(false);
  if (crosspromoHelper::HasApps()) IniUi();
  else StartRoutine(LoadPost());
}

void crossPromo_IconAd::setKids(bool status) { crosspromoHelper::SetChildren(gameObject(), status); }

rr::Routine crossPromo_IconAd::LoadPost() {
  co_await crosspromoHelper::FetchAppList();
  // With no apps to show, the icon stays hidden.
  if (crosspromoHelper::HasApps()) IniUi();
}

void crossPromo_IconAd::IniUi() {
  model = crosspromoHelper::Model();
  StartRoutine(showbuttonimage());
  setKids(true);
  StartRoutine(rotation());
}

rr::Routine crossPromo_IconAd::rotation() {
  for (;;) {
    UpdateUi();
    co_await rr::Wait(crosspromoHelper::swipedelay);
  }
}

void crossPromo_IconAd::UpdateUi() {
  // Another component may have read an empty list since: hide until there is something to show.
  if (!crosspromoHelper::HasApps()) {
    // The rotation goes on after hiding, so the icon returns by itself at a later turn once there
    // are apps again.
    setKids(false);
    return;
  }
  model = crosspromoHelper::Model();
  StartRoutine(showbuttonimage());
  setKids(true);
}

rr::Routine crossPromo_IconAd::showbuttonimage() {
  if (!model) co_return;
  // Fetch takes the address by value, so a turn that replaces the model during the download does
  // not disturb it.
  co_await picture_.Fetch(model->icon, button);
}

void crossPromo_IconAd::BannerClick() {
  rr::Log::Info("clicks");
  if (model && !model->Package.empty()) crosspromoHelper::OpenStorePage(model->Package);
}

void crossPromo_IconAd::close() { rr::Engine::Destroy(&gameObject()); }

}  // namespace game
