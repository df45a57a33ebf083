#pragma once
// The secret this device logs in with: 32 random bytes as 64 hex digits, made on the game's first
// start and kept in the save. The social service knows the player by it (it keeps only a hash), so
// a name alone never opens someone else's account. It is never logged nor shown in a state dump.
#include <string>
#include <string_view>

namespace rr {

class KeyValueStore;

class DeviceSecret {
 public:
  static constexpr std::string_view kKey = "device_secret";

  // The save's secret; a save without one (or with a damaged one) gets a new one, committed at once.
  static std::string Ensure(KeyValueStore& store);
  // Whether `text` has the shape of a secret this game makes.
  static bool WellFormed(std::string_view text);
};

}  // namespace rr
