/*
 * Brings a rotating advert to life: Awake hides the children, then starts at once on a list
 * already read or waits for one in LoadPost. Both ways meet in IniUi, which starts the rotation,
 * and UpdateUi takes the app anew on each turn.
 */
#include "ads/crosspromoRotator.h"

#include "ads/crosspromoHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"

namespace game {

void crosspromoRotator::Awake() {
  setKids(false);
  if (crosspromoHelper::HasApps()) IniUi();
  else StartRoutine(LoadPost());
}

void crosspromoRotator::setKids(bool status) { crosspromoHelper::SetChildren(gameObject(), status); }

rr::Routine crosspromoRotator::LoadPost() {
  co_await crosspromoHelper::FetchAppList();
  if (crosspromoHelper::HasApps()) IniUi();
  else noApps();
}

void crosspromoRotator::IniUi() {
  model = crosspromoHelper::Model();
  StartRoutine(showbuttonimage());
  setKids(true);
  StartRoutine(rotation());
}

rr::Routine crosspromoRotator::rotation() {
  // Keeps turning while the list is empty, so the advert comes back on the first turn that finds
  // apps again.
  for (;;) {
    UpdateUi();
    co_await rr::Wait(crosspromoHelper::swipedelay);
  }
}

void crosspromoRotator::UpdateUi() {
  // Another component may have read an empty list since: hide until there is something to show.
  if (!crosspromoHelper::HasApps()) {
    setKids(false);
    return;
  }
  // Set before the routine starts, since showbuttonimage reads the picture's address from it.
  model = crosspromoHelper::Model();
  StartRoutine(showbuttonimage());
  setKids(true);
}

rr::Routine crosspromoRotator::showbuttonimage() {
  if (!model) co_return;
  co_await picture_.Fetch(pictureOf(*model), button);
}

void crosspromoRotator::close() { rr::Engine::Destroy(&gameObject()); }

}  // namespace game
