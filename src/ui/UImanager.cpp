#include "ui/UImanager.h"

namespace game {

UImanager* UImanager::uimanager = nullptr;
int UImanager::coinmuving = 0;
int UImanager::coin = 0;
bool UImanager::getvan = false;

// Nobody may reach a run manager that is gone (a reload builds the next one).
UImanager::~UImanager() {
  if (uimanager == this) uimanager = nullptr;
}

}  // namespace game
