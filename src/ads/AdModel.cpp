/*
 * Parses the splash service's reply into one AdModel, refusing it whole when it is no JSON object
 * and otherwise checking each member's type on its own.
 */
#include "ads/AdModel.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"

namespace game {

std::optional<AdModel> AdModel::Read(std::string_view reply, std::string& why) {
  std::string parseError;
  // An oversized reply is never parsed: the null document put in its place fails the object test
  // below.
  nlohmann::json doc = reply.size() > AdModel::kMaxReplyBytes ? nlohmann::json() : rr::JsonReader::Parse(reply, parseError);
  if (doc.is_discarded() || !doc.is_object()) {
    why = reply.empty() ? "empty reply" : "not a JSON app object";
    return std::nullopt;
  }
  AdModel m;
  auto text = [&](const char* name) {
    auto it = doc.find(name);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  m.pakagenname = text("pakagenname");
  m.url = text("url");
  if (auto it = doc.find("bit"); it != doc.end()) {
    // The parser keeps non-negative integers as unsigned, which is_number_integer also accepts, so
    // this test comes first. 3000000000 exceeds int and leaves bit at 0.
    if (it->is_number_unsigned()) {
      const auto v = it->get<unsigned long long>();
      if (v <= static_cast<unsigned long long>(std::numeric_limits<int>::max())) m.bit = static_cast<int>(v);
    } else if (it->is_number_integer()) {
      const auto v = it->get<long long>();
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) m.bit = static_cast<int>(v);
    }
  }
  return m;
}

}  // namespace game
