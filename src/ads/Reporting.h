#pragma once
// A record of the calls made to the ad SDK, for checking the advert cadence by hand: "I" (SDK
// initialised), "L" (load requested), "S" (show requested), each with its time.
#include <string>
#include <vector>

namespace game {

struct ReportItem {
  std::string name;
  float time = 0;  // seconds since the app started
};

class Reporting {
 public:
  std::vector<ReportItem> items;

  void AddItem(std::string name);
  // The report, line by line to the log.
  void printList() const;
  // The same lines, as printList writes them.
  std::vector<std::string> Lines() const;
};

}  // namespace game
