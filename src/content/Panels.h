#pragma once
// The screens around a run: the loading bar, the main menu, the revive offer, the score panel and
// the new-best view.
#include "platform/engine/GameObject.h"
#include "ui/UImanager.h"

namespace content {

void BuildLoadingPanel(rr::GameObject& canvas, game::UImanager& ui);
void BuildMainMenu(rr::GameObject& canvas, game::UImanager& ui);
void BuildRevivePanel(rr::GameObject& canvas, game::UImanager& ui);
void BuildScorePanel(rr::GameObject& canvas, game::UImanager& ui);
void BuildNewBestView(rr::GameObject& canvas, game::UImanager& ui);

}  // namespace content
