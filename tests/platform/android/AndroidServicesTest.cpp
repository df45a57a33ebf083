// The phone's services on the desktop: store links, addresses handed to xdg-open as one argument
// with no shell, and shares that fall back to the log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/android/DesktopAndroidServices.h"
#include "platform/engine/Log.h"
#include "platform/settings/Settings.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

// The id is joined with ? or, when the address already has a query, with &. Characters that would
// break the query are percent-encoded, so "a&b=c d" becomes "a%26b%3Dc%20d" while dots stay. An
// empty package or an empty base address gives an empty result.
TEST(StorePage, ThePackageGoesEncodedIntoTheIdQueryKey) {
  Settings s;
  s.storeAppDetailsUrl = "https://store.example/details";
  Settings::SetCurrent(s);
  EXPECT_EQ(AndroidServices::StorePageUrl("com.maker.game"), "https://store.example/details?id=com.maker.game");
  EXPECT_EQ(AndroidServices::StorePageUrl("a&b=c d"), "https://store.example/details?id=a%26b%3Dc%20d");
  EXPECT_EQ(AndroidServices::StorePageUrl(""), "");
  s.storeAppDetailsUrl = "https://store.example/details?hl=en";
  Settings::SetCurrent(s);
  EXPECT_EQ(AndroidServices::StorePageUrl("x"), "https://store.example/details?hl=en&id=x");
  s.storeAppDetailsUrl = "";
  Settings::SetCurrent(s);
  EXPECT_EQ(AndroidServices::StorePageUrl("x"), "");
  Settings::SetCurrent(Settings{});
}

// A stand-in xdg-open on PATH that writes its arguments, one a line, to a file.
class DesktopOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("rr-open-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path tool = dir / "xdg-open";
    // The script writes to a temporary name and then renames it, so once "args" exists it is
    // complete and waitForArgs() can't read half of it.
    std::ofstream(tool) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir / "args").string()
                        << ".tmp\"\nmv \"" << (dir / "args").string() << ".tmp\" \"" << (dir / "args").string() << "\"\n";
    // The script has to be executable to be run from PATH.
    fs::permissions(tool, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    // Put in front, so this xdg-open is found before any installed one. The old PATH follows
    // because the script still needs mv.
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }
  // The tool runs in its own process, so this polls for up to 500 * 10 ms, five seconds. If the
  // file never appears the result is an empty string.
  std::string waitForArgs() {
    const fs::path file = dir / "args";
    for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }
  fs::path dir;
  std::string oldPath;
};

TEST_F(DesktopOpen, TheAddressIsOneArgumentAndNeverShellText) {
  DesktopAndroidServices android;
  // Full of characters a shell would act on: $( ), backticks, semicolon, pipe, ampersand and
  // quotes. The script prints one line for each argument, so a single unchanged line proves it
  // arrived whole.
  const std::string url = "https://example.org/?q=$(touch%20pwned);x=`id`|y&z='1'";
  ASSERT_TRUE(android.OpenUrl(url));
  EXPECT_EQ(waitForArgs(), url + "\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  android.ReapChildren();
}

TEST_F(DesktopOpen, OnlyWebAddressesAreOpened) {
  DesktopAndroidServices android;
  Log::StartCapture();
  // Covers other schemes, an empty address, a space, a line break and a leading dash, which a tool
  // could take for an option.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x", "",
                          "https://a.org/x y", "https://a.org/\n--help", "-https://a.org"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(android.OpenUrl(bad));
  }
  Log::StopCapture();
  // A tool started by mistake would need a moment to write its file, so checking at once could
  // miss it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(dir / "args"));
}

TEST(DesktopServices, ALaunchFreeRunLogsTheAddressAndSharesGoToTheLogWithoutAClipboard) {
  DesktopAndroidServices android(DesktopAndroidServices::Options{.launch = false, .clipboard = true});
  Log::StartCapture();
  // With launching off the call still reports success; the address only goes to the log.
  EXPECT_TRUE(android.OpenUrl("https://example.org/page"));
  // No window here, so no clipboard: the text is logged in full.
  android.ShareText("Share", "Check out Rail Rush? \nhttps://store.example/details?id=x");
  std::vector<std::string> seen;
  android.SetBridgeTarget([&](std::string_view cls, std::string_view method, const std::vector<std::string>& args) {
    seen.push_back(std::string(cls) + "." + std::string(method) + "/" + std::to_string(args.size()));
  });
  android.CallStatic("network.drovantel.com.plenwick.AndrodiHostBrigde", "Call", android.CurrentActivity(), {"q"});
  EXPECT_TRUE(Log::CapturedContains("https://example.org/page"));
  EXPECT_TRUE(Log::CapturedContains("Check out Rail Rush?"));
  EXPECT_TRUE(Log::CapturedContains("AndrodiHostBrigde.Call(railrush-desktop, \"q\")"));
  Log::StopCapture();
  ASSERT_EQ(seen.size(), 1u);
  // The count is 1 because the target gets only the argument list. The activity shows up in the
  // log line but isn't passed on as an argument.
  EXPECT_EQ(seen[0], "network.drovantel.com.plenwick.AndrodiHostBrigde.Call/1");
}

}  // namespace
}  // namespace rr::test
