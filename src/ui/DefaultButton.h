#pragma once
// The button a screen's one obvious next step sits on, the one Enter presses on the desktop and
// the playtester presses between runs: resume the pause, go on past the new best, open and close
// the mystery box, play again, play. The revive offer has none: letting it run out is the default,
// and spending keys is always the player's own choice.
namespace game {

class DefaultButton {
 public:
  // Presses the first of those buttons that is on screen; false when none is.
  static bool PressShown();
  // The same from the middle of a frame (the bot): the press is made in the next frame's input
  // phase, where a replay can make it again.
  static bool PressShownInInputPhase();
  // The phone's back key: closes the panel on top (an advert, the mystery box, a sheet, the
  // settings, a shop), resumes the pause, pauses a run; on the menu it asks before quitting.
  static bool PressBack();
  // The desktop keys that press buttons: Enter the default one, Escape the back key.
  static void BindKeys();
};

}  // namespace game
