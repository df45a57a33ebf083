/*
 * Passes the request to the audio device and returns its count.
 */
#include "platform/engine/AssetCache.h"

#include "platform/engine/audio/AudioDevice.h"

namespace rr {

size_t AssetCache::ClearUnused() { return AudioDevice::ReleaseUnusedClips(); }

}  // namespace rr
