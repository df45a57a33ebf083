#pragma once
// What every cross-promotion component shares: the list of apps from the last app-list reply, one
// rotation counter for them all (two components on screen show different apps), the service's
// address and the rotation pace.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/inappmodel.h"
#include "platform/engine/Routine.h"

namespace rr {
class GameObject;
}

namespace game {

class crosspromoHelper {
 public:
  // None until an app-list reply has been read.
  static std::optional<std::vector<inappmodel>> allapps;
  static int counter;
  static float swipedelay;

  // The service's base address (a setting); empty: no cross-promotion.
  static const std::string& Api();

  // `counter` modulo the number of apps (0 while the list is absent or empty).
  static int Index();
  static void Next();
  // The app at Index(), then Next(). Nothing (the counter stays) while the list is absent or empty.
  static std::optional<inappmodel> Model();
  static bool HasApps() { return allapps && !allapps->empty(); }

  // Api + "/inapp/" + this app's package, and Api + "/scrape/" + it (the package URL-encoded).
  static std::string AppListUrl();
  static std::string SplashUrl();

  // Requests the app list and, when the reply reads, stores it in `allapps`. With no service
  // address, nothing is asked. A reply that does not read leaves `allapps` as it was (logged).
  static rr::Routine FetchAppList();

  // Shows or hides every direct child of `object`.
  static void SetChildren(rr::GameObject& object, bool shown);
  // The store page of `package` through the phone's services; nothing for an empty package.
  static void OpenStorePage(std::string_view package);

  // Back to the state of a fresh process (tests).
  static void Reset();
};

}  // namespace game
