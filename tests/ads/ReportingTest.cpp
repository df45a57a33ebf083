// The call report: counts, and per show the time since the last load and the loads before it.
#include <gtest/gtest.h>

#include "ads/Reporting.h"
#include "platform/engine/Log.h"

namespace game::test {
namespace {

// Checks the lines Reporting makes from a list of named, timed items, where "I" counts as an SDK
// start, "L" as a load and "S" as a show. The report helper puts the list straight into items, so
// the tests choose the times themselves. The last test goes through AddItem and printList instead,
// and compares the log with Lines.
std::vector<std::string> report(std::vector<ReportItem> items) {
  Reporting r;
  r.items = std::move(items);
  return r.Lines();
}

TEST(Report, HeadCountsAndOneLinePerShow) {
  // The show at 4.25 comes 2.25 after the load at 2.0 and has two loads before it. The count then
  // starts again, so the show at 13.5 has one load, 3.5 earlier.
  const auto lines = report({{"I", 0.5f}, {"L", 1.5f}, {"L", 2.0f}, {"S", 4.25f}, {"L", 10}, {"S", 13.5f}});
  const std::vector<std::string> expected = {
      "****************** REPORT ****************************\n\n",
      "Ini SDK Called = 1",
      "Load Ads  Called = 3",
      "Show Ads  Called = 2",
      "Load called before 2.25sec and 2  ads loaded",
      "Load called before 3.5sec and 1  ads loaded",
      "****************** REPORT END ****************************\n\n",
  };
  EXPECT_EQ(lines, expected);
}

TEST(Report, AShowWithNoLoadSinceTheLastShowOrALoadAtTimeZeroIsAnError) {
  const std::string error = "Error !!!!!!! No Load Called or Load time is too short please fix";
  struct Case {
    std::vector<ReportItem> items;
    std::vector<std::string> middle;
  };
  const Case cases[] = {
      {{{"S", 1}}, {error}},                                        // an "S" before any "L"
      {{{"L", 1}, {"S", 2}, {"S", 3}}, {"Load called before 1sec and 1  ads loaded", error}},
      {{{"L", 0}, {"S", 2}}, {error}},                              // a load at time 0 reads as none
      {{{"I", 0}, {"L", 0.1f}, {"S", 0.4f}}, {"Load called before 0.3sec and 1  ads loaded"}},
  };
  for (const Case& c : cases) {
    auto lines = report(c.items);
    // Five lines are fixed: the heading, three counts and the closing line. The lines for the
    // shows stand between the fourth and the last.
    ASSERT_EQ(lines.size(), 5 + c.middle.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end() - 1), c.middle);
  }
}

TEST(Report, PrintListWritesTheLinesToTheLog) {
  Reporting r;
  r.AddItem("L");
  r.AddItem("S");
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_EQ(r.items[0].name, "L");
  rr::Log::StartCapture();
  r.printList();
  const auto logged = rr::Log::StopCapture();
  // The times set by AddItem are not known here, so the log is compared with a second call of
  // Lines rather than with fixed text.
  EXPECT_EQ(logged, r.Lines());
}

}  // namespace
}  // namespace game::test
