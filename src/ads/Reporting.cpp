/*
 * Keeps a time-stamped list of ad SDK calls and turns it into a text report: a total for each kind
 * of call, then one line per show about the loads since the show before it. Items are read in the
 * order they were added.
 */
#include "ads/Reporting.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/Time.h"

namespace game {

namespace {

size_t count(const std::vector<ReportItem>& items, const char* name) {
  return static_cast<size_t>(std::count_if(items.begin(), items.end(), [&](const ReportItem& i) { return i.name == name; }));
}

}  // namespace

void Reporting::AddItem(std::string name) {
  items.push_back({std::move(name), static_cast<float>(rr::Time::unscaledTime())});
}

std::vector<std::string> Reporting::Lines() const {
  std::vector<std::string> lines;
  lines.push_back("****************** REPORT ****************************\n\n");
  lines.push_back("Ini SDK Called = " + std::to_string(count(items, "I")));
  lines.push_back("Load Ads  Called = " + std::to_string(count(items, "L")));
  lines.push_back("Show Ads  Called = " + std::to_string(count(items, "S")));
  float loads = 0;
  float lastLoad = 0;
  for (const ReportItem& item : items) {
    if (item.name == "L") {
      lastLoad = item.time;
      loads += 1;
    } else if (item.name == "S") {
      // With L at 10, L at 12 and S at 15.5, the line tells of 3.5 seconds, measured from the last
      // load, and 2 loads. A load stamped exactly 0 gets the error line too.
      if (loads == 0 || lastLoad == 0)
        lines.push_back("Error !!!!!!! No Load Called or Load time is too short please fix");
      else
        lines.push_back("Load called before " + rr::ShortestText(item.time - lastLoad) + "sec and " + rr::ShortestText(loads) +
                        "  ads loaded");
      // Each show closes its group, so a second S with no L in between gets the error line.
      loads = 0;
      lastLoad = 0;
    }
  }
  lines.push_back("****************** REPORT END ****************************\n\n");
  return lines;
}

void Reporting::printList() const {
  for (const std::string& line : Lines()) rr::Log::Info(line);
}

}  // namespace game
