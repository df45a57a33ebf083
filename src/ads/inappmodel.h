#pragma once
// One promoted app of the cross-promotion list, as the service sends it.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct inappmodel {
  std::string Package;      // "Package": the app's store package identifier
  std::string HeaderImage;  // "HeaderImage": its header picture (panel)
  std::string icon;         // "icon": its icon (icon advert)

  // Members are matched by name; a missing one, or one that is not a string, reads as empty.
  static inappmodel FromJson(const nlohmann::json& object);
};

}  // namespace game
