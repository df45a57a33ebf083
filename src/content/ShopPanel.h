#pragma once
// The shop of the game scene: the shop panel with its upgrades and consumables, the main menu's
// buttons that open the shops and the settings, and the menu's quick hoverboard offer.
namespace content {

void BuildShops();

}  // namespace content
