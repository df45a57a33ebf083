#pragma once
// The obstacle patterns: fixed layouts of trains, barriers, bridges and power poles over nine rows
// 8 units apart. Row k stands 8·k after the pattern's start; each row lists its obstacles in the
// order they are built. Pattern 16 was retired and is empty; 17 is built but never drawn.
#include <array>
#include <cstdint>
#include <string_view>

#include "track/ObstacleKind.h"
#include "track/Trackstyles.h"

namespace game {

struct PatternCell {
  Obstacle code = Obstacle::D;
  stylecreate lane = stylecreate::left;
};

struct PatternRow {
  int count = 0;
  std::array<PatternCell, 4> cells{};
};

struct Pattern {
  std::array<PatternRow, 9> rows{};
  int objects() const;
};

inline constexpr int kPatternCount = 17;
// A run draws among 15 of them (every one but the retired 16 and the unused 17), never the same
// one twice in a row; the first groups of a run among the first 13 draws.
inline constexpr int kDrawnPatterns = 15;
inline constexpr int kOpeningDraws = 13;
inline constexpr int kPatternRows = 9;
inline constexpr float kPatternRowSpacing = 8;

// Pattern 1 … 17; any other number gives an empty pattern.
const Pattern& PatternSheet(int number);

// The template name the builder asks for ("makeemtyshipdie", "powerpoles", …).
std::string_view ObstacleTemplateName(Obstacle code);

}  // namespace game
