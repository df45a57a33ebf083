/*
 * Passes the object's enabling and disabling on to the run manager, except for an enabling that
 * comes before Start.
 */
#include "ui/ShowCcterlost.h"

#include "ui/UImanager.h"

namespace game {

void ShowCcterlost::Start() { intshow = true; }

void ShowCcterlost::OnEnable() {
  if (intshow && UImanager::uimanager) UImanager::uimanager->ShowCharacterLost(true);
}

void ShowCcterlost::OnDisable() {
  if (UImanager::uimanager) UImanager::uimanager->ShowCharacterLost(false);
}

}  // namespace game
