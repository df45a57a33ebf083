#pragma once
// The phone's services on the desktop: addresses open with xdg-open (started directly, no shell),
// shared text goes to the clipboard with a notice on screen, and bridge calls go to whoever the
// program connected (the house-ad network) and to the log.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/android/AndroidServices.h"
#include "platform/engine/Ref.h"

namespace rr {

class GameObject;

class DesktopAndroidServices final : public AndroidServices {
 public:
  struct Options {
    bool launch = true;     // false: addresses are logged, not opened (headless runs)
    bool clipboard = true;  // false: shared text is logged only
  };
  using BridgeTarget = std::function<void(std::string_view className, std::string_view method,
                                          const std::vector<std::string>& args)>;

  DesktopAndroidServices() : DesktopAndroidServices(Options{}) {}
  explicit DesktopAndroidServices(Options options);
  ~DesktopAndroidServices() override;

  AndroidActivity CurrentActivity() override { return {"railrush-desktop"}; }
  void ShareText(std::string_view chooserTitle, std::string_view text) override;
  bool OpenUrl(std::string_view url) override;
  void CallStatic(std::string_view className, std::string_view method, const AndroidActivity& activity,
                  const std::vector<std::string>& args) override;

  void SetBridgeTarget(BridgeTarget target) { bridge_ = std::move(target); }
  // Collects finished xdg-open processes. The program calls it now and then (each OpenUrl does too).
  void ReapChildren();

  // How long the share notice stays on screen (real seconds).
  static constexpr double kNoticeSeconds = 2.5;

 private:
  void showNotice(const std::string& text);

  Options options_;
  BridgeTarget bridge_;
  std::vector<pid_t> children_;
  Ref<GameObject> notice_;
};

}  // namespace rr
