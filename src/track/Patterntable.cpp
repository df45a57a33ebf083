/*
 * Turns the text sheets into pattern tables while compiling and hands them out by number at run
 * time. ParseAll sends each sheet through ParsePattern and ParseRow, which splits a row into cells
 * and has ParseCode and ParseLane translate the two halves. The results are constants, so
 * PatternSheet only checks its number and returns a reference.
 */
#include "track/Patterntable.h"

namespace game {
namespace {

// Cells are written "code.lane" (lane L, M or R), a row's cells separated by spaces, as the level
// designers' sheets have them. The sheets are read at compile time: a typo stops the build.
constexpr Obstacle ParseCode(std::string_view code) {
  // Matching is exact and case-sensitive: "b" and "B" are different barriers.
  for (const ObstacleKind& kind : kObstacles)
    if (kind.sheetCode == code) return kind.code;
  // Reaching a throw during constant evaluation is a compile error, which is how a bad sheet is
  // caught.
  throw "unknown obstacle code in a pattern sheet";
}

constexpr stylecreate ParseLane(char lane) {
  switch (lane) {
    case 'L': return stylecreate::left;
    case 'M': return stylecreate::betten;
    case 'R': return stylecreate::righ;
    default: throw "unknown lane in a pattern sheet";
  }
}

constexpr PatternRow ParseRow(std::string_view text) {
  PatternRow row;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    // Trailing spaces end here; without this check they would yield an empty cell and fail the dot
    // test below.
    if (i == text.size()) break;
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view cell = text.substr(i, end - i);
    const size_t dot = cell.find('.');
    // Exactly one character must follow the first dot: "BB.R" has its dot at 2 and size 4, so it
    // passes, while "D." fails.
    if (dot == std::string_view::npos || dot + 2 != cell.size()) throw "a pattern cell is code.lane";
    // Tested before the write, so a row may fill all four cells, as "b.M D.M D.R b.L" does, but
    // not a fifth.
    if (row.count == static_cast<int>(row.cells.size())) throw "too many obstacles in one row";
    row.cells[row.count++] = PatternCell{ParseCode(cell.substr(0, dot)), ParseLane(cell[dot + 1])};
    i = end;
  }
  return row;
}

constexpr Pattern ParsePattern(const std::array<std::string_view, kPatternRows>& rows) {
  Pattern p;
  for (int k = 0; k < kPatternRows; ++k) p.rows[k] = ParseRow(rows[k]);
  return p;
}

using Sheet = std::array<std::string_view, kPatternRows>;

// Rows +8, +16, … +72.
constexpr std::array<Sheet, kPatternCount + 1> kSheets = {{
    {"", "", "", "", "", "", "", "", ""},  // no pattern 0
    /* 1 */ {"D.L", "D.L D.M B.R", "D.L", "B.L b.R B.M", "", "B.L D.M S.R", "D.M D.R", "D.M D.R", ""},
    /* 2 */ {"D.L", "D.L", "D.L B.M", "", "D.R B.M", "D.R", "DM.M DM.M D.R", "D.R", "DM.M DM.M D.R"},
    /* 3 */ {"B.L B.R D.M", "D.M", "D.M BB.R S.L", "D.M D.L", "D.L", "D.L S.M", "D.R D.M", "D.R D.M", ""},
    /* 4 */ {"D.L S.M", "D.R D.M D.L", "D.L D.M D.R", "", "D.M D.R", "S.M", "D.L D.M D.R", "D.L D.M D.R", ""},
    /* 5 */ {"B.L", "BB.R", "", "B.L B.M B.R", "D.M BB.L b.R", "", "", "D.M BB.L b.R", ""},
    /* 6 */ {"D.M S.L S.R", "D.M D.L D.R", "D.M S.L S.R", "D.M D.L D.R", "", "D.M S.L S.R", "D.M D.L D.R",
             "D.M D.L D.R", ""},
    /* 7 */ {"b.M", "Br.M", "", "P.L P.R", "", "", "", "DM.L", "DM.M"},
    /* 8 */ {"b.M", "P.L P.R", "", "", "", "", "BrR.M", "", ""},
    /* 9 */ {"b.M P.R", "D.L D.R", "BB.M", "", "D.R", "", "BrL.M", "", ""},
    /* 10 */ {"b.M D.M D.R b.L", "", "D.L D.R BB.M", "", "P.L P.R", "", "b.M", "Br.M", ""},
    /* 11 */ {"b.M b.R b.L", "B.M B.L", "BB.R BB.L", "BB.R BB.L", "B.M BB.L", "D.M D.L", "b.R", "D.R BB.M", ""},
    /* 12 */ {"D.R D.L b.M", "", "D.M P.L", "P.R", "D.R b.M BB.L", "D.R BB.L", "D.R D.L", "P.M", ""},
    /* 13 */ {"D.L b.M BB.R", "D.R", "D.M S.L", "D.L D.R", "D.M", "D.M", "D.M D.L D.R", "D.L D.R", ""},
    /* 14 */ {"S.L S.R", "D.L D.R", "", "D.L D.R", "DM.M", "DM.M B.L BB.R", "P.L BB.M P.R", "D.R", ""},
    /* 15 */ {"D.R", "D.M BB.L", "D.R", "D.L", "D.M", "D.L", "D.R", "D.M", ""},
    /* 16 */ {"", "", "", "", "", "", "", "", ""},  // retired
    /* 17 */ {"S.R", "D.R D.L", "D.R D.L", "D.R b.M D.L", "D.R D.L", "D.R D.L", "D.L", "D.M", "D.M"},
}};

constexpr std::array<Pattern, kPatternCount + 1> ParseAll() {
  // Slot 0 keeps its empty default because parsing starts at 1, so a pattern's number is its
  // index.
  std::array<Pattern, kPatternCount + 1> all{};
  for (int n = 1; n <= kPatternCount; ++n) all[n] = ParsePattern(kSheets[n]);
  return all;
}

constexpr std::array<Pattern, kPatternCount + 1> kPatterns = ParseAll();
// Has static storage, so PatternSheet can return a reference to it.
constexpr Pattern kEmpty{};

}  // namespace

// Sums the filled cells, not the rows: pattern 7 gives 1+1+0+2+0+0+0+1+1 = 6.
int Pattern::objects() const {
  int n = 0;
  for (const PatternRow& r : rows) n += r.count;
  return n;
}

const Pattern& PatternSheet(int number) {
  if (number < 1 || number > kPatternCount) return kEmpty;
  return kPatterns[number];
}

std::string_view ObstacleTemplateName(Obstacle code) { return ObstacleKindOf(code).templateName; }

}  // namespace game
