/*
 * Copies three string members of a JSON object into an app record, without failing on odd input.
 */
#include "ads/inappmodel.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {
std::string member(const nlohmann::json& o, const char* name) {
  auto it = o.find(name);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

inappmodel inappmodel::FromJson(const nlohmann::json& object) {
  inappmodel m;
  // A value that is no object gives an app with three empty fields.
  if (!object.is_object()) return m;
  m.Package = member(object, "Package");
  m.HeaderImage = member(object, "HeaderImage");
  m.icon = member(object, "icon");
  return m;
}

}  // namespace game
