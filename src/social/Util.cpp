/*
 * Builds the path of a user's picture and turns a scores reply into leaderboard rows. The type of
 * each reply field is checked before it is read, so a malformed entry costs that entry alone, and
 * a malformed reply gives an empty list.
 */
#include "social/Util.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"

namespace game {

std::string Util::GetPictureURL(std::string_view facebookID, std::optional<int> width, std::optional<int> height,
                                std::optional<std::string_view> type) {
  std::string url = "/" + rr::HttpClient::UrlEncode(facebookID) + "/picture";
  if (width || height || type) {
    // The bare "g" opens the query, so each option can start with "&" whichever ones are given: a
    // type alone gives "?g&type=...".
    url += "?g";
    if (width) url += "&width=" + std::to_string(*width);
    if (height) url += "&height=" + std::to_string(*height);
    if (type) url += "&type=" + rr::HttpClient::UrlEncode(*type);
  }
  return url;
}

namespace {

// A score as a whole number: fractions dropped, values beyond 64 bits held at the limit.
bool wholeScore(const nlohmann::json& v, int64_t& out) {
  if (v.is_number_integer()) {
    // The range is checked first because an unsigned value above the signed maximum would come out
    // of get<int64_t> negative.
    out = v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
              ? std::numeric_limits<int64_t>::max()
              : v.get<int64_t>();
    return true;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    // Just below 2^63 (about 9.223e18), so the cast is reached only by values that fit; casting a
    // larger double is undefined. 2.9 becomes 2 and -2.9 becomes -2.
    constexpr double kMax = 9.2e18;
    out = d >= kMax ? std::numeric_limits<int64_t>::max()
          : d <= -kMax ? std::numeric_limits<int64_t>::min()
                       : static_cast<int64_t>(std::trunc(d));
    return true;
  }
  return false;
}

}  // namespace

std::vector<ScoreEntry> Util::DeserializeScores(std::string_view response, size_t maxRows) {
  std::vector<ScoreEntry> entries;
  std::string why;
  const nlohmann::json reply = rr::JsonReader::Parse(response, why);
  if (!reply.is_object()) return entries;
  const auto data = reply.find("data");
  if (data == reply.end() || !data->is_array()) return entries;
  entries.reserve(std::min(data->size(), maxRows));
  size_t leftOut = 0;
  for (const nlohmann::json& e : *data) {
    // Counts the rows kept, not the entries read: with maxRows 2, a list of one bad and three good
    // entries gives the first two good ones.
    if (entries.size() == maxRows) break;
    ScoreEntry entry;
    const nlohmann::json* user = nullptr;
    // The order matters: operator[] on a const object needs the key to exist, so contains comes
    // first.
    bool ok = e.is_object() && e.contains("score") && wholeScore(e["score"], entry.score);
    if (ok) {
      const auto u = e.find("user");
      ok = u != e.end() && u->is_object();
      if (ok) user = &*u;
    }
    if (ok) {
      const auto n = user->find("name");
      const auto i = user->find("id");
      ok = n != user->end() && n->is_string() && i != user->end() && i->is_string();
      if (ok) {
        entry.name = n->get<std::string>();
        entry.id = i->get<std::string>();
      }
    }
    if (ok) entries.push_back(std::move(entry));
    else ++leftOut;
  }
  if (leftOut > 0)
    rr::Log::Warning("scores reply: " + std::to_string(leftOut) + " entries have no score, user name and id; left out");
  if (data->size() > maxRows) rr::Log::Info("scores reply: " + std::to_string(data->size()) + " entries, the first " + std::to_string(maxRows) + " kept");
  return entries;
}

}  // namespace game
