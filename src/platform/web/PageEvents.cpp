// What the page's shell tells the game between frames, and what its tests ask of it.
#include <emscripten.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/StateDump.h"
#include "platform/engine/Time.h"

// The page was hidden (another tab, the phone locked) or shown again: the game goes to the
// background as an app does, which pauses a run under way. The browser stops calling frames while
// the page is hidden, so this cannot wait for the next frame's events.
extern "C" EMSCRIPTEN_KEEPALIVE void rr_page_visible(int visible) { rr::Engine::SetApplicationPaused(!visible); }

// The game's clock (real seconds of play, as the frames have stepped it), for tests that time a move
// by the game rather than by the wall clock: software WebGL may step frames slower than real time.
extern "C" EMSCRIPTEN_KEEPALIVE double rr_game_seconds() { return rr::Time::unscaledTime(); }

// The state dump's line (what `dump` in a script writes): tests find the widgets where the game
// drew them, to tap them as a player does. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rr_state_line() {
  static std::string line;
  line = rr::StateDump::Line();
  return line.c_str();
}
