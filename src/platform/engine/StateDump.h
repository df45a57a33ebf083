#pragma once
// The state JSON of --state-out and the script's `dump`: time, time scale, the scene, and what each
// subsystem adds under its own key (the runner, the score, the chaser, the store's keys, the panels
// shown). Only game state goes in, never wall-clock figures, so one seed and script give one text.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace rr {

class StateDump {
 public:
  using Provider = std::function<nlohmann::json()>;
  static void Register(std::string key, Provider provider);
  static void Clear();
  static nlohmann::json Build();
  // One line of JSON.
  static std::string Line();
};

}  // namespace rr
