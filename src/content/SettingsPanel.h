#pragma once
// The settings panel: the sound switch, closing, and quitting the game. It opens from the main menu
// and from the pause panel.
namespace content {

void BuildSettingsPanel();

}  // namespace content
