#pragma once
// The maker's Android bridge: its own full-screen advert and its event log, reached by static calls
// with the current activity first.
#include <string>

namespace game {

class crosspromo {
 public:
  static constexpr const char* kBridgeClass = "network.drovantel.com.plenwick.AndrodiHostBrigde";

  void LoadAdsInters();
  void DisplayAds();
  void LogEvent(const std::string& name);
};

}  // namespace game
