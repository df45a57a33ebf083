#pragma once
// OpenAL Soft is opened when the sound output first is (after the window's first frame), not at
// launch: the library and what it pulls in (the sound server's client, the codecs of its file
// support, their crypto) cost tens of milliseconds the first frame need not wait for. The game
// calls the usual al and alc functions; this file's stand-ins open the library on the first call
// and pass each call on. Without the library every call does nothing: alcOpenDevice gives no
// device, so the game keeps going silently.
#include <string>

namespace rr {

class OpenAlLibrary {
 public:
  // Opens the library if it is not open yet; false (and the reason, once in the log) when it
  // cannot be.
  static bool Load();
  static bool loaded();
};

}  // namespace rr
