#pragma once
// The app-list reply: a JSON list of apps.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/inappmodel.h"

namespace game {

struct Rootobj {
  std::vector<inappmodel> apps;

  // The reply read as one JSON list. Nothing (and `why` says what) when the text is not JSON or not
  // a list; entries that are not objects are left out.
  static std::optional<Rootobj> Read(std::string_view reply, std::string& why);
};

}  // namespace game
