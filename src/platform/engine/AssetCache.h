#pragma once
// What the engine keeps uploaded for reuse once loaded: today the sound clips held on the audio
// device. Clearing drops what nothing uses any more; what is in use stays, so clearing never
// interrupts a sound or makes a later play fail (a dropped clip uploads again when next played).
#include <cstddef>

namespace rr {

class AssetCache {
 public:
  // Drops every cached asset that nothing uses; returns how many went.
  static size_t ClearUnused();
};

}  // namespace rr
