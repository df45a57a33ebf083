#pragma once
// The app-list reply: a JSON list of apps.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/inappmodel.h"

namespace game {

struct Rootobj {
  // A list of apps to promote is a few kilobytes: a reply far beyond is refused, and no more apps
  // than a rotation could ever show are kept.
  static constexpr size_t kMaxReplyBytes = 256 * 1024;
  static constexpr size_t kMaxApps = 100;

  std::vector<inappmodel> apps;

  // The reply read as one JSON list. Nothing (and `why` says what) when the text is over
  // kMaxReplyBytes, not JSON (nested deeper than an app list ever is, too) or not a list; entries
  // that are not objects are left out, and those past kMaxApps.
  static std::optional<Rootobj> Read(std::string_view reply, std::string& why);
};

}  // namespace game
