/*
 * Parses an app-list reply without exceptions and keeps its object entries as apps, in the reply's
 * order.
 */
#include "ads/Rootobj.h"

#include <nlohmann/json.hpp>

namespace game {

std::optional<Rootobj> Rootobj::Read(std::string_view reply, std::string& why) {
  // An empty reply becomes {"apps":}, which does not parse and fails first; a reply of {} parses
  // but is no array, and fails second.
  std::string text = "{\"apps\":";
  text.append(reply);
  text += "}";
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    why = reply.empty() ? "empty reply" : "not a JSON app list";
    return std::nullopt;
  }
  auto apps = doc.find("apps");
  if (apps == doc.end() || !apps->is_array()) {
    why = "the reply is not a list of apps";
    return std::nullopt;
  }
  Rootobj root;
  root.apps.reserve(apps->size());
  for (const nlohmann::json& entry : *apps)
    if (entry.is_object()) root.apps.push_back(inappmodel::FromJson(entry));
  return root;
}

}  // namespace game
