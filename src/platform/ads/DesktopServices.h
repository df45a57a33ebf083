#pragma once
// The outside services of a desktop run, made current for the whole program: web requests on
// libcurl (the browser's fetch in the page), the phone's services (xdg-open, clipboard), and the house-ad network, which also answers
// the maker's bridge calls. Headless runs launch nothing and close house ads on their own.
#include <cstdint>
#include <memory>
#include <optional>

namespace rr {

class HttpClient;
class DesktopAndroidServices;
class HouseAdNetwork;

class DesktopServices {
 public:
  struct Options {
    bool headless = false;
    uint64_t seed = 1;
    // Empty: as `headless`. A replay closes them as the launch it replays did.
    std::optional<bool> advertsCloseThemselves = std::nullopt;
  };
  // Reads the house-ad rates from the current settings, so load the settings first.
  explicit DesktopServices(Options options);
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // Registers the frame-start systems (the constructor does; again after Engine::Shutdown).
  void Install();

  HouseAdNetwork& ads() { return *ads_; }

 private:
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<DesktopAndroidServices> android_;
  std::unique_ptr<HouseAdNetwork> ads_;
};

}  // namespace rr
