// The picture paths of users and the reading of a scores reply.
#include "social/Util.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace game {
namespace {

// Table tests for the two halves of the leaderboard's traffic: the path a user's picture is asked
// from, and the entries read out of a scores reply. Both call static functions with no engine or
// fixture, and each row names its own failure.
TEST(Util, PicturePaths) {
  struct Case {
    std::string id;
    std::optional<int> width, height;
    std::optional<std::string_view> type;
    const char* path;
  } cases[] = {
      {"42", 128, 128, std::nullopt, "/42/picture?g&width=128&height=128"},
      {"42", std::nullopt, std::nullopt, std::nullopt, "/42/picture"},
      {"42", std::nullopt, 64, "square", "/42/picture?g&height=64&type=square"},
      {"42", 0, std::nullopt, std::nullopt, "/42/picture?g&width=0"},
      // An id from the network stays one piece of the path.
      {"../app/scores?x=1", 128, 128, std::nullopt, "/..%2Fapp%2Fscores%3Fx%3D1/picture?g&width=128&height=128"},
      {"7", std::nullopt, std::nullopt, "a&b", "/7/picture?g&type=a%26b"},
  };
  // An option that is not set is left out, but a width of 0 is set and stays. The g flag comes
  // with the first option, so a path without options has no query.
  for (const Case& c : cases) EXPECT_EQ(Util::GetPictureURL(c.id, c.width, c.height, c.type), c.path) << c.id;
}

TEST(Util, ScoresReplies) {
  rr::Log::SetEchoToStderr(false);
  struct Case {
    const char* what;
    const char* reply;
    std::vector<std::string> entries;  // "score name id"
  } cases[] = {
      {"in reply order, not sorted",
       R"({"data":[{"score":5,"user":{"name":"B","id":"2"}},{"score":9,"user":{"name":"A","id":"1"}}]})",
       {"5 B 2", "9 A 1"}},
      {"fractions dropped, huge scores held", R"({"data":[{"score":7.9,"user":{"name":"A","id":"1"}},)"
                                              R"({"score":1e300,"user":{"name":"B","id":"2"}}]})",
       {"7 A 1", "9223372036854775807 B 2"}},
      {"no data", R"({"paging":{}})", {}},
      {"data not a list", R"({"data":{"score":1}})", {}},
      {"a list at the top", R"([{"score":1,"user":{"name":"A","id":"1"}}])", {}},
      {"not JSON", "<html>502</html>", {}},
      {"empty", "", {}},
      {"entries without their parts left out",
       R"({"data":[{"score":"1","user":{"name":"A","id":"1"}},{"score":2},{"score":3,"user":{"name":"C"}},)"
       R"({"score":4,"user":{"name":"D","id":4}},null,{"score":5,"user":{"name":"E","id":"5"}}]})",
       {"5 E 5"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const ScoreEntry& e : Util::DeserializeScores(c.reply, 30))
      got.push_back(std::to_string(e.score) + " " + e.name + " " + e.id);
    EXPECT_EQ(got, c.entries) << c.what;
  }
  rr::Log::SetEchoToStderr(true);
}

// A reply holds no more rows than were asked, whatever the service sends, and one nested past any
// real reply is no data; neither floods the log with a line per entry.
TEST(Util, ScoresRepliesAreCutToWhatWasAsked) {
  rr::Log::SetEchoToStderr(false);
  rr::Log::StartCapture();
  std::string many = R"({"data":[)";
  for (int i = 0; i < 5000; ++i)
    many += (i ? "," : "") + std::string(R"({"score":)") + std::to_string(i) + R"(,"user":{"name":"N","id":"1"}},7)";
  many += "]}";
  const std::vector<ScoreEntry> rows = Util::DeserializeScores(many, 30);
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows.front().score, 0);
  EXPECT_EQ(rows.back().score, 29);
  EXPECT_LE(rr::Log::StopCapture().size(), 2u);

  const std::string deep = R"({"data":[)" + std::string(50000, '[') + std::string(50000, ']') + "]}";
  EXPECT_TRUE(Util::DeserializeScores(deep, 30).empty());
  rr::Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace game
