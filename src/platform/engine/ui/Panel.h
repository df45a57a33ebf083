#pragma once
// Marks an object as one of the game's panels (main menu, HUD, pause, shops…): the state dump lists
// the names of the panels shown.
#include "platform/engine/ui/UiComponent.h"

namespace rr::ui {

class Panel : public UiComponent {};

}  // namespace rr::ui
