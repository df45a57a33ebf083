// Two seconds of mutated replies through the cross-promotion readers. Each must answer exactly as
// a strict JSON reading of the same text says it should, and never throw or crash.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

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

TEST(ReplyReaders, MutatedRepliesReadExactlyWhenTheyAreTheRightShapeOfJson) {
  const std::string seeds[] = {
      R"([{"Package":"com.a","HeaderImage":"http://x/h.png","icon":"http://x/i.png"},{"Package":"b"}])",
      R"({"pakagenname":"com.a","url":"http://x/p.png","bit":1})",
      "[]", "{}", R"([{"Package":"é\u00e9","icon":""}])",
  };
  std::mt19937 rng(20261223);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  size_t runs = 0, lists = 0, models = 0;
  while (std::chrono::steady_clock::now() < end) {
    const std::string reply = mutate(seeds[runs % std::size(seeds)], rng);
    ++runs;
    std::string why;
    std::optional<Rootobj> root;
    ASSERT_NO_THROW(root = Rootobj::Read(reply, why)) << reply;
    // Wrapping changes what counts as valid: [],"x":1 is no JSON document by itself, but inside
    // the braces it is an object whose "apps" is a list. The last argument makes a bad text come
    // back as discarded instead of throwing.
    const nlohmann::json wrapped = nlohmann::json::parse("{\"apps\":" + reply + "}", nullptr, false);
    const bool listShape = !wrapped.is_discarded() && wrapped["apps"].is_array();
    ASSERT_EQ(root.has_value(), listShape) << reply;
    if (root) {
      ++lists;
      size_t objects = 0;
      // Elements that are not objects are expected to be left out: [{},null] must give one app.
      for (const auto& e : wrapped["apps"]) objects += e.is_object();
      ASSERT_EQ(root->apps.size(), objects);
    } else {
      // why is new for each reply, so the reason can't be left over from an earlier one.
      ASSERT_FALSE(why.empty());
    }

    std::optional<AdModel> model;
    ASSERT_NO_THROW(model = AdModel::Read(reply, why)) << reply;
    const nlohmann::json doc = nlohmann::json::parse(reply, nullptr, false);
    ASSERT_EQ(model.has_value(), !doc.is_discarded() && doc.is_object()) << reply;
    if (model) {
      ++models;
      const auto name = doc.find("pakagenname");
      // A missing name and one of another type, such as a number, must both read as the empty
      // string.
      ASSERT_EQ(model->pakagenname, name != doc.end() && name->is_string() ? name->get<std::string>() : "");
    }
  }
  // The mutations must reach both outcomes of both readers to mean anything.
  EXPECT_GT(runs, 1000u);
  EXPECT_GT(lists, 10u);
  EXPECT_LT(lists, runs);
  EXPECT_GT(models, 10u);
  EXPECT_LT(models, runs);
}

}  // namespace
}  // namespace game::test
