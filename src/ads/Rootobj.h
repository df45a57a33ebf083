#pragma once
// The app-list reply, read through a wrapper object {"apps": reply}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/inappmodel.h"

namespace game {

struct Rootobj {
  std::vector<inappmodel> apps;

  // The reply wrapped as {"apps": reply} and read. Nothing (and `why` says what) when the text is
  // not JSON or "apps" is not a list; entries that are not objects are left out.
  static std::optional<Rootobj> Read(std::string_view reply, std::string& why);
};

}  // namespace game
