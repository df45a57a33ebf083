/*
 * Keeps one shared settings object; Reset overwrites it in place, so references stay valid.
 */
#include "platform/engine/RenderSettings.h"

namespace rr {

RenderSettings& RenderSettings::current() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::Reset() { current() = RenderSettings{}; }

}  // namespace rr
