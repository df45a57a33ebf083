#include "ads/Rootobj.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"

namespace game {

std::optional<Rootobj> Rootobj::Read(std::string_view reply, std::string& why) {
  if (reply.size() > Rootobj::kMaxReplyBytes) {
    why = "reply of " + std::to_string(reply.size()) + " bytes, larger than any app list";
    return std::nullopt;
  }
  // The reply alone must be the list: read inside a wrapper, a reply could close the list early
  // and name a list of its own after it.
  std::string parseError;
  nlohmann::json apps = rr::JsonReader::Parse(reply, parseError);
  if (apps.is_discarded()) {
    why = reply.empty() ? "empty reply" : "not a JSON app list";
    return std::nullopt;
  }
  if (!apps.is_array()) {
    why = "the reply is not a list of apps";
    return std::nullopt;
  }
  Rootobj root;
  for (const nlohmann::json& entry : apps) {
    if (root.apps.size() == Rootobj::kMaxApps) break;
    if (entry.is_object()) root.apps.push_back(inappmodel::FromJson(entry));
  }
  return root;
}

}  // namespace game
