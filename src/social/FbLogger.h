#pragma once
// The game's other outward actions: analytics events to the social network, the share sheet with a
// text that recommends the game, and the links to the store page and the privacy policy. One logger
// for the process, made on first use.
#include <string>

namespace game {

class FbLogger {
 public:
  static constexpr const char* kProductName = "Rail Rush";

  static FbLogger& Instance();

  // Initialises the social network (locale "en_US") and reports the app activated; once initialised,
  // only reports the activation.
  void ini();
  // An app event with no value and no parameters.
  static void logEvent(const std::string& _event);
  // The share sheet: "Check out Rail Rush? " and the store page on the next line.
  void ShareAapp();
  // This app's store page.
  void MoreApps();
  void RateUS();
  void PrivacyPolicy();

  static std::string ShareText();

 private:
  FbLogger() = default;
};

}  // namespace game
