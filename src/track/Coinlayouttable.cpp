/*
 * Turns the fifteen text sheets into CoinLayout tables while the program compiles and hands them
 * out by number. ParseAll feeds the sheets to ParseLayout, which cuts them at the separators;
 * ParseStep splits a step into words and passes those to the small parsers. Since kLayouts is
 * constexpr, a throw reached on the way stops the build instead of raising anything at run time.
 * CoinLayoutSheet then just picks a table entry, so a lookup costs no parsing.
 */
#include "track/Coinlayouttable.h"

#include <string_view>

namespace game {
namespace {

// A sheet is the level designers' notation: steps separated by ";" wait `timedelay` between them,
// steps joined by "&" run in the same frame. A row is "offset count shape start" (start L, M, R on
// the ground, LU, MU, RU on the roofs), an item "offset item position". Read at compile time.
constexpr int ParseInt(std::string_view t) {
  if (t.empty()) throw "missing number in a coin sheet";
  bool negative = false;
  size_t i = 0;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  // A lone sign fails here; "-6" goes on from index 1, builds 6 and returns -6.
  if (i == t.size()) throw "missing digits in a coin sheet";
  int v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') throw "bad number in a coin sheet";
    v = v * 10 + (t[i] - '0');
  }
  return negative ? -v : v;
}

constexpr stylecreatecoin ParseShape(std::string_view t) {
  if (t == "line") return stylecreatecoin::line;
  if (t == "backtolef") return stylecreatecoin::backtolef;
  if (t == "backtoright") return stylecreatecoin::backtoright;
  if (t == "up") return stylecreatecoin::up;
  throw "unknown coin shape in a coin sheet";
}

constexpr stylecreatecoinposisition ParseStart(std::string_view t) {
  if (t == "L") return stylecreatecoinposisition::left;
  if (t == "M") return stylecreatecoinposisition::bettwen;
  if (t == "R") return stylecreatecoinposisition::right;
  if (t == "LU") return stylecreatecoinposisition::leftup;
  if (t == "MU") return stylecreatecoinposisition::betwenup;
  if (t == "RU") return stylecreatecoinposisition::rightup;
  throw "unknown row start in a coin sheet";
}

constexpr createitemposition ParseItemPosition(std::string_view t) {
  // The index found is cast to createitemposition, so this order has to follow the enum's:
  // "betten" at index 2 becomes value 2.
  constexpr std::array<std::string_view, 12> names = {
      "lef", "righ", "betten", "lefup", "righup", "bettenup", "jumpleft", "jupmrifht", "jumpbetten",
      "jumpupleft", "jumpupright", "jumpupbetten"};
  for (size_t i = 0; i < names.size(); ++i)
    if (t == names[i]) return static_cast<createitemposition>(i);
  throw "unknown item position in a coin sheet";
}

// Splits one step into its words.
struct Words {
  // Views into the sheet's text, not copies; four are enough because the longest step, a row, has
  // four words.
  std::array<std::string_view, 4> w{};
  int n = 0;
};

constexpr Words Split(std::string_view text) {
  Words out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    // Trailing spaces end here. In sheet 5 the step before "&" ends in a space; without this break
    // it would yield an empty fourth word and no longer match an item.
    if (i == text.size()) break;
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    if (out.n == 4) throw "too many words in a coin step";
    out.w[out.n++] = text.substr(i, end - i);
    i = end;
  }
  return out;
}

constexpr CoinStep ParseStep(std::string_view text) {
  const Words words = Split(text);
  CoinStep s;
  // "0 item righ" has three words with "item" in the middle, "0 8 line R" has four. An item leaves
  // count, shape and start at their defaults.
  if (words.n == 3 && words.w[1] == "item") {
    s.kind = CoinStep::Kind::Item;
    s.offset = ParseInt(words.w[0]);
    s.item = ParseItemPosition(words.w[2]);
    return s;
  }
  if (words.n != 4) throw "a coin row is offset count shape start";
  s.kind = CoinStep::Kind::Row;
  s.offset = ParseInt(words.w[0]);
  s.count = ParseInt(words.w[1]);
  s.shape = ParseShape(words.w[2]);
  s.start = ParseStart(words.w[3]);
  return s;
}

constexpr CoinLayout ParseLayout(std::string_view text) {
  CoinLayout layout;
  size_t i = 0;
  // The <= lets the empty text after a trailing separator reach ParseStep, which rejects it. After
  // the last step i is size + 1 and the loop ends.
  while (i <= text.size()) {
    size_t end = text.find_first_of(";&", i);
    if (end == std::string_view::npos) end = text.size();
    if (layout.count == static_cast<int>(layout.steps.size())) throw "too many steps in a coin layout";
    CoinStep step = ParseStep(text.substr(i, end - i));
    // The separator belongs to the step before it: in sheet 5 "&" marks the item at +18, so the
    // row at +40 starts in the same frame.
    step.withNext = end < text.size() && text[end] == '&';
    layout.steps[layout.count++] = step;
    i = end + 1;
  }
  return layout;
}

constexpr std::array<std::string_view, kCoinLayoutCount + 1> kSheets = {
    "",  // no layout 0
    /* 1 */ "-6 3 line M; 0 3 backtoright M; +6 5 line R; +16 3 backtolef R; +35 8 up L; +45 8 up RU",
    /* 2 */ "0 5 line M; +31 5 line L; +25 3 backtolef M; +10 8 up M; 0 8 line R; 0 item righ",
    /* 3 */ "+25 8 line LU; 0 15 line R; +50 8 line RU",
    /* 4 */ "+19 8 up MU; +6 6 line MU; +46 6 line MU; +19 8 up RU; +19 8 up LU; +26 item jumpupbetten",
    /* 5 */ "+15 4 line M; +15 4 line L; +3 10 line R; +25 8 up R; +18 item betten & +40 8 line L",
    /* 6 */ "+10 8 line MU; +10 8 up RU; +10 8 up LU; +40 8 line MU; +44 8 up RU; +44 8 up LU; "
            "+50 item jumpupbetten",
    /* 7 */ "+20 5 line M; +35 10 line R; +35 12 line L; +26 item betten",
    // The third row is a straight line of six down the middle lane from +40: the pattern keeps the
    // middle clear past the bridge pier, so the arc before it leads somewhere.
    /* 8 */ "+20 3 line L; +20 3 line R; +40 6 line M; +25 8 up M; +26 item betten",
    /* 9 */ "+20 3 line L; +20 3 line R; +6 3 line M; +25 8 up M; +26 item betten",
    /* 10 */ "+20 3 line M; +6 3 backtoright L; +26 item betten; +30 8 line L; +30 8 line R",
    /* 11 */ "+10 4 line M; +18 8 up M; +50 8 line L",
    /* 12 */ "+11 3 line L; +40 8 line M; +24 8 up M",
    /* 13 */ "+30 4 line MU; +6 4 backtolef M; +40 item jumpupbetten; -6 8 up M",
    /* 14 */ "+34 4 line R; +42 4 backtolef R; +34 4 line L; +48 8 line M; +42 4 backtoright L; +4 3 line RU; "
             "+4 3 line LU; +4 3 line RU",
    /* 15 */ "-4 3 line M; +1 4 backtolef M; +8 3 line L; +12 4 backtoright L; +18 3 line M; "
             "+22 4 backtoright M; +28 6 line R; +38 4 backtolef R; +44 3 line M & +50 item lef",
};

constexpr std::array<CoinLayout, kCoinLayoutCount + 1> ParseAll() {
  std::array<CoinLayout, kCoinLayoutCount + 1> all{};
  // Starts at 1 because ParseLayout rejects an empty text; entry 0 stays a default layout without
  // steps.
  for (int n = 1; n <= kCoinLayoutCount; ++n) all[n] = ParseLayout(kSheets[n]);
  return all;
}

constexpr std::array<CoinLayout, kCoinLayoutCount + 1> kLayouts = ParseAll();
constexpr CoinLayout kEmpty{};

}  // namespace

// The reference points into static tables, so a caller may hold it across waits, as
// Createcoinformap does.
const CoinLayout& CoinLayoutSheet(int number) {
  if (number < 1 || number > kCoinLayoutCount) return kEmpty;
  return kLayouts[number];
}

}  // namespace game
