#pragma once
// What the game asks of the phone: its current activity, the share sheet, opening a web or store
// address, and static calls into Android classes (the maker's bridge library). The desktop stands in
// for each (DesktopAndroidServices); tests use FakeAndroidServices.
//
// The process has one, set by the program; game code reaches it through AndroidServices::Current().
// With none set, a desktop stand-in that launches nothing and only logs is used.
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// The app's current activity, as bridge calls take it first. On the desktop, the game's window.
struct AndroidActivity {
  std::string name;
  bool valid() const { return !name.empty(); }
};

class AndroidServices {
 public:
  virtual ~AndroidServices() = default;

  virtual AndroidActivity CurrentActivity() = 0;
  // The share chooser, titled `chooserTitle`, for a "text/plain" send intent carrying `text`.
  virtual void ShareText(std::string_view chooserTitle, std::string_view text) = 0;
  // Opens a web or store address in the browser or the store. Only http:// and https:// addresses
  // are opened; others are refused (false, logged). False also when nothing could be started.
  virtual bool OpenUrl(std::string_view url) = 0;
  // A static method of an Android class with the activity first, then string arguments.
  virtual void CallStatic(std::string_view className, std::string_view method, const AndroidActivity& activity,
                          const std::vector<std::string>& args) = 0;

  static AndroidServices& Current();
  static void SetCurrent(AndroidServices* services);

  // The store page of a package: the store's app-details address (a setting) with the query key
  // "id" set to the URL-encoded package. Empty when no store address is set or the package is empty.
  static std::string StorePageUrl(std::string_view packageId);
  // Text fit for a web address handed to another program: a web address with no control
  // characters or spaces.
  static bool IsOpenableUrl(std::string_view url);
};

}  // namespace rr
