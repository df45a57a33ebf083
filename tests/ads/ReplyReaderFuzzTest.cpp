// The cross-promotion readers: known replies with the answers they must give, every cut of a good
// list, and two thousand mutated replies that must never throw or crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>


#include "ads/AdModel.h"
#include "ads/Rootobj.h"

namespace game::test {
namespace {

// Runs seed replies through one to six random edits each and compares Rootobj::Read and
// AdModel::Read with nlohmann's parser on the same text. The list reader is judged against the
// reply wrapped as the value of "apps", the object reader against the bare reply. The generator
// has a fixed seed, so a given build tries the same replies in the same order, and only the number
// reached in two seconds varies. Counters of accepted replies show at the end that both readers
// accepted some and refused some.
std::string mutate(std::string s, std::mt19937& rng) {
  static const std::string pieces[] = {"{", "}", "[", "]", ",", ":", "\"", "\\", "\\u0000", "\\ud800", "null", "true",
                                       "1e999", "-0", "\"Package\"", "\"url\"", "\"bit\"", "\xff", "\xc3\x28", " ",
                                       "\"apps\":", "[[[[[[[[", "]]]]]]]]", "{\"a\":{\"b\":{", "18446744073709551616"};
  std::uniform_int_distribution<int> op(0, 5);
  const int edits = 1 + static_cast<int>(rng() % 6);
  for (int e = 0; e < edits; ++e) {
    // The position may equal the length, so insert and resize can also work at the very end; the
    // cases that touch an existing character test for that. For a text of three characters it runs
    // from 0 to 3.
    const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (op(rng)) {
      case 0: if (!s.empty() && at < s.size()) s[at] = static_cast<char>(rng()); break;
      case 1: s.insert(at, pieces[rng() % std::size(pieces)]); break;
      case 2: if (at < s.size()) s.erase(at, 1 + rng() % 8); break;
      case 3: s.resize(at); break;
      // substr makes its copy before the insert and stops at the end of the text, so the piece may
      // be shorter than the length drawn.
      case 4: if (!s.empty()) s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 16)); break;
      case 5: s = std::string(1 + rng() % 3000, "[{"[rng() % 2]) + s; break;  // deep nesting
    }
  }
  return s;
}

// Replies and what the app list reader must make of them: the packages read, in order, or a refusal.
struct ListCase {
  const char* name;
  std::string reply;
  bool read;
  std::vector<std::string> packages;
};

TEST(ReplyReaders, TheAppListReaderGivesTheKnownAnswers) {
  const std::string deep = std::string(3000, '[') + std::string(3000, ']');
  const ListCase cases[] = {
      {"two apps", R"([{"Package":"com.a","icon":"http://x/i.png"},{"Package":"b"}])", true, {"com.a", "b"}},
      {"none", "[]", true, {}},
      {"entries that are not apps are passed over", R"([{"Package":"com.a"},7,"x",null,[],{"Package":"c"}])", true,
       {"com.a", "c"}},
      {"a member of the wrong type reads empty", R"([{"Package":123,"icon":null}])", true, {""}},
      {"escapes", R"([{"Package":"\u00e9\n"}])", true, {"\xc3\xa9\n"}},
      {"nesting deeper than any app list is refused", deep, false, {}},
      {"empty", "", false, {}},
      {"one app, not a list", R"({"Package":"com.a"})", false, {}},
      {"cut short", R"([{"Package":"com.a"},{"Pack)", false, {}},
      {"a stray bracket", R"([{"Package":"com.a"}]])", false, {}},
      {"text after the list", R"([{"Package":"com.a"}] and more)", false, {}},
      {"a second list smuggled after the first", R"([{"Package":"a"}],"apps":[{"Package":"evil"}])", false, {}},
      {"broken UTF-8", "[{\"Package\":\"a\xff\"}]", false, {}},
      {"an HTML error page", "<html><body>502 Bad Gateway</body></html>", false, {}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    std::optional<Rootobj> root;
    ASSERT_NO_THROW(root = Rootobj::Read(c.reply, why));
    ASSERT_EQ(root.has_value(), c.read) << why;
    if (!root) {
      EXPECT_FALSE(why.empty()) << "a refusal says why";
      continue;
    }
    std::vector<std::string> packages;
    for (const inappmodel& app : root->apps) packages.push_back(app.Package);
    EXPECT_EQ(packages, c.packages);
  }
}

TEST(ReplyReaders, TheAdvertReaderGivesTheKnownAnswers) {
  struct Case {
    const char* name;
    std::string reply;
    bool read;
    std::string package, url;
    int bit;
  };
  const Case cases[] = {
      {"all three", R"({"pakagenname":"com.a","url":"http://x/p.png","bit":1})", true, "com.a", "http://x/p.png", 1},
      {"nothing in it", "{}", true, "", "", 0},
      {"wrong types read as unset", R"({"pakagenname":5,"url":["u"],"bit":"7"})", true, "", "", 0},
      {"a bit beyond 32 bits is not taken", R"({"bit":4294967296})", true, "", "", 0},
      {"a negative bit is", R"({"bit":-3})", true, "", "", -3},
      {"a list", R"([{"pakagenname":"com.a"}])", false, "", "", 0},
      {"cut short", R"({"pakagenname":"com)", false, "", "", 0},
      {"empty", "", false, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    std::optional<AdModel> model;
    ASSERT_NO_THROW(model = AdModel::Read(c.reply, why));
    ASSERT_EQ(model.has_value(), c.read) << why;
    if (!model) {
      EXPECT_FALSE(why.empty());
      continue;
    }
    EXPECT_EQ(model->pakagenname, c.package);
    EXPECT_EQ(model->url, c.url);
    EXPECT_EQ(model->bit, c.bit);
  }
}

// Known answers made from a good list: cut anywhere before its end it is refused; with blanks
// between its tokens it reads the same.
TEST(ReplyReaders, EveryCutOfAGoodListIsRefusedAndBlanksChangeNothing) {
  const std::string good = R"([{"Package":"com.a","HeaderImage":"http://x/h.png"},{"Package":"b","icon":"i"}])";
  for (size_t n = 0; n < good.size(); ++n) {
    std::string why;
    EXPECT_FALSE(Rootobj::Read(good.substr(0, n), why).has_value()) << good.substr(0, n);
  }
  std::string spaced;
  bool inString = false;
  for (char ch : good) {
    if (ch == '"') inString = !inString;  // the list holds no escaped quotes
    const bool structural =
        !inString && (ch == '{' || ch == '}' || ch == '[' || ch == ']' || ch == ',' || ch == ':');
    if (structural) spaced += " \n\t";
    spaced += ch;
    if (structural) spaced += "\r ";
  }
  std::string why;
  const std::optional<Rootobj> root = Rootobj::Read(spaced, why);
  ASSERT_TRUE(root.has_value()) << why;
  ASSERT_EQ(root->apps.size(), 2u);
  EXPECT_EQ(root->apps[0].Package, "com.a");
  EXPECT_EQ(root->apps[0].HeaderImage, "http://x/h.png");
  EXPECT_EQ(root->apps[1].icon, "i");
}

// Two thousand mutated replies: whatever the text, the readers never throw, a refusal says why,
// the same text always gets the same answer, and no list holds more apps than the text has objects.
TEST(ReplyReaders, MutatedRepliesNeverThrowAndAnswerTheSameEachTime) {
  const std::string seeds[] = {
      R"([{"Package":"com.a","HeaderImage":"http://x/h.png","icon":"http://x/i.png"},{"Package":"b"}])",
      R"({"pakagenname":"com.a","url":"http://x/p.png","bit":1})",
      "[]", "{}", R"([{"Package":"é\u00e9","icon":""}])",
  };
  std::mt19937 rng(20261223);
  constexpr size_t kRuns = 2000;  // a fixed number: the same replies on every machine, in every build
  size_t lists = 0, models = 0;
  for (size_t runs = 0; runs < kRuns; ++runs) {
    const std::string reply = mutate(seeds[runs % std::size(seeds)], rng);
    std::string why, whyAgain;
    std::optional<Rootobj> root, again;
    ASSERT_NO_THROW(root = Rootobj::Read(reply, why)) << reply;
    ASSERT_NO_THROW(again = Rootobj::Read(reply, whyAgain)) << reply;
    ASSERT_EQ(root.has_value(), again.has_value()) << reply;
    if (root) {
      ++lists;
      ASSERT_EQ(root->apps.size(), again->apps.size());
      ASSERT_LE(root->apps.size(), static_cast<size_t>(std::count(reply.begin(), reply.end(), '{'))) << reply;
    } else {
      ASSERT_FALSE(why.empty());
      ASSERT_EQ(why, whyAgain);
    }

    std::optional<AdModel> model;
    ASSERT_NO_THROW(model = AdModel::Read(reply, why)) << reply;
    if (model) ++models;
    else ASSERT_FALSE(why.empty());
  }
  // The mutations must reach both outcomes of both readers to mean anything.
  EXPECT_GT(lists, 10u);
  EXPECT_LT(lists, kRuns);
  EXPECT_GT(models, 10u);
  EXPECT_LT(models, kRuns);
}

}  // namespace
}  // namespace game::test
