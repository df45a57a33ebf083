#include "ads/Rootobj.h"

#include <nlohmann/json.hpp>

namespace game {

std::optional<Rootobj> Rootobj::Read(std::string_view reply, std::string& why) {
  // The reply alone must be the list: read inside a wrapper, a reply could close the list early
  // and name a list of its own after it.
  nlohmann::json apps = nlohmann::json::parse(reply, nullptr, /*allow_exceptions=*/false);
  if (apps.is_discarded()) {
    why = reply.empty() ? "empty reply" : "not a JSON app list";
    return std::nullopt;
  }
  if (!apps.is_array()) {
    why = "the reply is not a list of apps";
    return std::nullopt;
  }
  Rootobj root;
  root.apps.reserve(apps.size());
  for (const nlohmann::json& entry : apps)
    if (entry.is_object()) root.apps.push_back(inappmodel::FromJson(entry));
  return root;
}

}  // namespace game
