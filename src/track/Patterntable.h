#pragma once
// The obstacle patterns: fixed layouts of trains, barriers, bridges and power poles over nine rows
// 8 units apart. Row k stands 8·k after the pattern's start; each row lists its obstacles in the
// order they are built. Pattern 16 was retired and is empty; 17 is built but never drawn.
#include <array>
#include <cstdint>
#include <string_view>

#include "track/Trackstyles.h"

namespace game {

// The obstacle kinds by their codes in the pattern sheets.
enum class Obstacle : uint8_t {
  D,    // stationary train
  DM,   // oncoming (moving) train
  S,    // ramp car
  b,    // low barrier: jump it
  B,    // high barrier: roll under it
  BB,   // full barrier: change lane
  Br,   // bridge
  BrL,  // bridge with a pier in the left lane
  BrR,  // bridge with a pier in the right lane
  P,    // power pole between two lanes
};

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
inline constexpr int kPatternRows = 9;
inline constexpr float kPatternRowSpacing = 8;

// Pattern 1 … 17; any other number gives an empty pattern.
const Pattern& PatternSheet(int number);

// The template name the builder asks for ("makeemtyshipdie", "powerpoles", …).
std::string_view ObstacleTemplateName(Obstacle code);

}  // namespace game
