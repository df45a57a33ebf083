#pragma once
// The player's and the deployment's settings: addresses of the web services, this app's package
// identifier, the ad app key and the house-ad rates. Every key is optional; the defaults are compiled
// in. They come from settings.json in $XDG_CONFIG_HOME/railrush (else ~/.config/railrush), then from
// the command line (--set KEY=VALUE), later values winning.
//
// settings.json is one JSON object, for instance
//   { "crosspromo_base_url": "http://127.0.0.1:8080", "house_ad_fill_rate": 0.5 }
// A malformed file is reported and leaves every value as it was; a key with a wrong value is reported
// and keeps its value; an unknown key is reported and ignored.
#include <string>
#include <string_view>
#include <vector>

namespace rr {

struct Settings {
  // A page that is always there: social and reward actions request it first and call a failure
  // "offline".
  std::string connectivityTestUrl = "https://www.google.com/";
  // Cross-promotion service base; empty: no cross-promotion (the components keep their children hidden).
  std::string crossPromoBaseUrl;
  // Graph-style social endpoint; empty: every social action meets the offline notice.
  std::string socialEndpoint;
  // The store's app-details page; the package goes in its query key "id".
  std::string storeAppDetailsUrl = "https://play.google.com/store/apps/details";
  std::string packageId = "com.railrush.game";
  // The privacy-policy page; empty: the privacy button opens nothing (logged).
  std::string privacyUrl;
  std::string adAppKey = "5e1f7c2b";
  // Chance that a house-ad load fills, and that showing a filled one fails.
  double houseAdFillRate = 0.9;
  double houseAdFailureRate = 0.0;
  // Capping and pacing of full-screen adverts, as a mediation dashboard sets them: the least real
  // seconds between two, and the most in any hour. 0 turns a limit off.
  double interstitialMinGapSeconds = 120;
  int interstitialMaxPerHour = 12;
  // Samples per pixel of the window's smoothing (multisampling): kAutoSamples lets the renderer
  // choose (none on a software rasteriser, where it costs more than the whole frame is allowed,
  // 4 on a real GPU); 0 turns smoothing off; 2, 4, 8 or 16 ask for that many. In settings.json
  // and after --set: "auto" or the number.
  static constexpr int kAutoSamples = -1;
  int msaaSamples = kAutoSamples;
  // How the two loading screens advance. "work" (the default): each step goes on once its work is
  // done, after a short minimum so the bar is seen. "spec": the fixed waits, three of 5 s on the
  // loading scene and a hundred of 0.15 s on the game scene's bar.
  std::string loadingPace = "work";
  bool fixedLoadingPace() const { return loadingPace == "spec"; }
  // The game-speed slider under the run's frame-rate readout, for tuning the pace by hand:
  // "hidden" (the default) or "shown". Dragging it sets the game's time scale (0 … 2).
  std::string speedSlider = "hidden";
  bool speedSliderShown() const { return speedSlider == "shown"; }

  // The keys as they are written in settings.json and after --set.
  static const std::vector<std::string_view>& Keys();
  // The keys that hold the address of a service the game talks to (empty: none).
  static std::vector<std::string_view> AddressKeys();

  // Reads `path` over the current values. A missing file is no error (true, nothing changes). On a
  // problem, `error` says what (one line per problem) and the values that could not be read stay.
  bool Load(const std::string& path, std::string& error);
  // Applies one value given as text ("KEY=VALUE" on the command line). False with `error` on an
  // unknown key or a bad value; nothing changes then.
  bool Set(std::string_view key, std::string_view value, std::string& error);
  bool SetAssignment(std::string_view keyEqualsValue, std::string& error);

  // settings.json in $XDG_CONFIG_HOME/railrush when that is absolute, else ~/.config/railrush; empty
  // when no home directory is known.
  static std::string DefaultPath();

  // The settings of the process (defaults until the program sets them).
  static const Settings& Current();
  static void SetCurrent(const Settings& settings);

  // What the program does at start: the file at DefaultPath() (problems are logged as warnings and
  // the defaults stay), then each "KEY=VALUE" override. False with `error` (naming the key) when an
  // override is bad; the program then stops with a clear message.
  static bool LoadForProgram(const std::vector<std::string>& overrides, std::string& error);
};

}  // namespace rr
