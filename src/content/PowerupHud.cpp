/*
 * Ties the fly button to the manager's ClicOnFly, or does nothing if the HUD has no such button.
 */
#include "content/PowerupHud.h"

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"

namespace content {

void WirePowerupHud(game::UImanager& ui) {
  rr::ui::Button* fly = ui.btnitemfly.get();
  if (!fly) return;
  // The Ref turns a tap after the manager's end into no action.
  rr::Ref<game::UImanager> manager(&ui);
  fly->AddListener([manager] {
    if (game::UImanager* m = manager.get()) m->ClicOnFly();
  });
}

}  // namespace content
