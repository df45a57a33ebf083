#pragma once
// Records what the game asked of the phone, for tests.
#include <string>
#include <vector>

#include "platform/android/AndroidServices.h"

namespace rr {

class FakeAndroidServices final : public AndroidServices {
 public:
  struct Share {
    std::string title;
    std::string text;
  };
  struct BridgeCall {
    std::string className;
    std::string method;
    std::string activity;
    std::vector<std::string> args;
  };

  AndroidActivity CurrentActivity() override { return {"test-activity"}; }
  void ShareText(std::string_view chooserTitle, std::string_view text) override {
    shares.push_back({std::string(chooserTitle), std::string(text)});
  }
  // Records the address; refuses (as the real ones do) what is not a web address.
  bool OpenUrl(std::string_view url) override {
    if (!IsOpenableUrl(url)) {
      refused.emplace_back(url);
      return false;
    }
    opened.emplace_back(url);
    return true;
  }
  void CallStatic(std::string_view className, std::string_view method, const AndroidActivity& activity,
                  const std::vector<std::string>& args) override {
    calls.push_back({std::string(className), std::string(method), activity.name, args});
  }

  std::vector<Share> shares;
  std::vector<std::string> opened;
  std::vector<std::string> refused;
  std::vector<BridgeCall> calls;
};

}  // namespace rr
